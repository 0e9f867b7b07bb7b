/*
 * Shows an online match: both names, the rounds' scores, a line about the turn, a notice line and
 * the buttons. initUI() builds one of two faces: back from a played turn, the stored match with
 * the new time filled in; otherwise the opponent choice, with the rounds hidden. onGameBack() then
 * takes a turn state, stores it, fills in the rounds and offers Pit Now when the turn is the
 * player's own. Scores are found by tag in roundsLayer, so addRounds() has to run before anything
 * writes or reads them.
 */
#include "multiplayer/multiplayer_screen.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/loading_scene.h"
#include "engine/engine.h"
#include "layout/window_fit.h"
#include "multiplayer/app_warp_facade.h"
#include "multiplayer/match_notice.h"
#include "multiplayer/match_progress.h"
#include "state/shared_class.h"

namespace {

const char* const kFont = "QRN_Font.fnt";
const char* const kCaptionFont = "Arial";
constexpr float kCaptionSize = 30;
// Stands in the score labels until setRoundScores() writes the first real state.
const char* const kBlankScore = "0:0";
// The turn and notice lines are smaller than the names and scores: what they say is about
// the match, not one of its figures.
constexpr float kLineScale = 0.6f;
// This width and the next are as seen on the screen, after kLineScale has been applied.
constexpr float kTurnLineWidth = 560;
constexpr float kNoticeWidth = 440;
const engine::Color3B kNotPlayedColor(170, 176, 196);
constexpr float kNoticeShift = 60;     // right of the middle, clear of the main-menu button
constexpr float kNoticeBelowTop = 58;  // level with the main-menu button
constexpr float kFirstRowBelowTop = 220;
constexpr float kRowSpacing = 50;
constexpr float kFbButtonBelowMiddle = 150;
constexpr float kRandButtonAboveMiddle = 100;
// Pit Now sits just above the bottom edge: its height over this.
constexpr float kPitNowHeightDivisor = 1.8f;

// With the menu at the origin, the items' positions are positions on the layer that holds it.
engine::Menu* menuAtOrigin(const std::vector<engine::MenuItem*>& items) {
    auto* menu = engine::Menu::createWithItems(items);
    menu->setPosition(0, 0);
    return menu;
}

}  // namespace

engine::Scene* QRN_Multiplayer::scene() {
    auto* scene = engine::Scene::create();
    // The tag is how a match notice finds this screen in the running scene; without it notices
    // would be kept but not shown until the next build.
    if (auto* layer = create()) scene->addChild(layer, 0, kScreenTag);
    return scene;
}

QRN_Multiplayer* QRN_Multiplayer::create() {
    return createAndInit(new QRN_Multiplayer());
}

bool QRN_Multiplayer::init() {
    if (!engine::Layer::init()) return false;
    initUI();
    return true;
}

void QRN_Multiplayer::initUI() {
    // Set first, because the methods below place their parts by it.
    winSize = engine::Director::instance().getWinSize();
    addBackground();
    addMainMenuButton();
    addRounds();
    auto* shared = QRN_SharedClass::sharedInstance();
    if (shared->isMultiplayer) {
        // Back from a turn: this build is its end, and the next one from the menu offers the
        // opponent choice again.
        shared->isMultiplayer = false;
        showStoredMatch();
    } else {
        addSelectionMenu();
        // Hidden rather than left out: onGameBack() fills the same labels and then shows them.
        roundsLayer->setVisible(false);
    }
    // Built in both cases, though hidden, since onGameBack() and describeState() use the menu
    // without checking for it.
    addPitNowMenu();
    addNoticeLine();
}

void QRN_Multiplayer::addBackground() {
    auto* background = engine::Sprite::create("imStock2.png");
    if (!background) return;
    pitcrew::fitToWindow(background);
    addChild(background);
}

void QRN_Multiplayer::addMainMenuButton() {
    auto* button =
        engine::MenuItemImage::create("mainMenu.png", "mainMenuTouch.png",
                                      [this](engine::Ref* sender) { actionGoToMenu(sender); });
    if (!button) return;
    button->setPosition(winSize.width / 8, winSize.height - button->getContentSize().height);
    addChild(menuAtOrigin({button}));
}

void QRN_Multiplayer::addRounds() {
    // A layer of its own, so that names, scores, captions and turn line are shown or hidden
    // together.
    roundsLayer = engine::Layer::create();
    addChild(roundsLayer);
    // Names and scores come from the service: each stays on one line inside its column, cut
    // with an ellipsis, so a long name never runs into the round captions or the other side.
    constexpr float kColumnWidth = 300;
    // Gives null when the label cannot be made, so the pointers kept from it are checked before
    // use.
    auto addLabel = [this](const char* text, float x, float y, int tag) {
        auto* label = engine::LabelBMFont::create(text, kFont);
        if (label) {
            label->setMaxLineWidth(kColumnWidth);
            label->setPosition(x, y);
            roundsLayer->addChild(label, 0, tag);
        }
        return label;
    };
    const float w = winSize.width, h = winSize.height;
    // In a window 960 wide the two names are centred at 200 and 800.
    ownNameLabel = addLabel("You", w / 4.8f, 4 * h / 5, kOwnNameTag);
    opponentNameLabel = addLabel("You", 4 * w / 4.8f, 4 * h / 5, kOpponentNameTag);
    for (int n = 1; n <= pitcrew::kMatchRounds; ++n) {
        // The rows lie 220, 270, 320, 370 and 420 below the top edge, and the turn line takes the
        // next place, at 470.
        const float y = h - kFirstRowBelowTop - kRowSpacing * float(n - 1);
        // The constant is the tag just before round 1's, so round n has the constant plus n.
        // setRoundScores() and labelText() count the same way.
        addLabel(kBlankScore, w / 5, y, kOwnScoreTagBefore + n);
        char caption[16];
        std::snprintf(caption, sizeof caption, "Round %d", n);
        if (auto* label = engine::LabelTTF::create(caption, kCaptionFont, kCaptionSize)) {
            label->setPosition(w / 2, y);
            roundsLayer->addChild(label, 0);
        }
        addLabel(kBlankScore, 4 * w / 5, y, kOppScoreTagBefore + n);
    }
    // Under the last round, above Pit Now.
    turnLineLabel = addLabel("", w / 2, h - kFirstRowBelowTop - kRowSpacing * pitcrew::kMatchRounds,
                             kTurnLineTag);
    if (turnLineLabel) {
        turnLineLabel->setScale(kLineScale);
        // The limit applies before scaling, hence the division: 560 / 0.6 is about 933, which is
        // drawn 560 wide.
        turnLineLabel->setMaxLineWidth(kTurnLineWidth / kLineScale);
    }
}

void QRN_Multiplayer::addNoticeLine() {
    // At the top, beside the main-menu button: seen on the opponent choice and on the rounds.
    noticeLabel = engine::LabelBMFont::create("", kFont);
    if (!noticeLabel) return;
    noticeLabel->setScale(kLineScale);
    noticeLabel->setMaxLineWidth(kNoticeWidth / kLineScale);
    noticeLabel->setPosition(winSize.width / 2 + kNoticeShift, winSize.height - kNoticeBelowTop);
    addChild(noticeLabel);
    // Picks up what the manager said before this screen was built, and hides the line if that was
    // nothing.
    showNotice(pitcrew::matchNoticeText());
}

// An empty notice hides the label, and describeState() reports the text just while it is visible.
void QRN_Multiplayer::showNotice(const std::string& text) {
    if (!noticeLabel) return;
    noticeLabel->setString(text);
    noticeLabel->setVisible(!text.empty());
}

void QRN_Multiplayer::showTurnLine(const std::array<std::string, pitcrew::kMatchRounds>& own,
                                   const std::array<std::string, pitcrew::kMatchRounds>& opp,
                                   pitcrew::TurnHolder holder, const std::string& opponentName) {
    if (!turnLineLabel) return;
    // Remembered for showStoredTurnLine(), which reads the names and scores again but is not told
    // who holds the turn.
    lastHolder = holder;
    turnLineLabel->setString(pitcrew::turnLine(pitcrew::standingOf(own, opp), holder, opponentName,
                                               pitcrew::announcedWinner()));
}

// Rewrites the line when the manager names a winner. The scores have not changed by that, so the
// stored ones and the last holder are enough.
void QRN_Multiplayer::showStoredTurnLine() {
    const pitcrew::StoredMatch match = pitcrew::loadStoredMatch();
    showTurnLine(match.myScores, match.oppScores, lastHolder, match.oppName);
}

// Shows the match as it stands right after the player's own turn, before the manager has sent a
// state that includes it.
void QRN_Multiplayer::showStoredMatch() {
    const pitcrew::StoredMatch match = pitcrew::loadStoredMatch();
    if (ownNameLabel) ownNameLabel->setString(match.userName);
    if (opponentNameLabel) opponentNameLabel->setString(match.oppName);
    const std::string& newTime = QRN_SharedClass::sharedInstance()->lastMultiplayerTimeText;
    bool newTimePlaced = false;
    // A copy, so the new time is shown without being written to the stored match here.
    std::array<std::string, pitcrew::kMatchRounds> own = match.myScores;
    for (int n = 1; n <= pitcrew::kMatchRounds; ++n) {
        // The new time belongs to the first round without one. With own scores of "1:02.500", "0",
        // "0" it goes to round 2, and round 3 still reads as not played. If no round is open, it
        // is not placed.
        if (own[n - 1] == pitcrew::kUnplayedScore && !newTimePlaced) {
            own[n - 1] = newTime;
            newTimePlaced = true;
        }
        setRoundScores(n, own[n - 1], match.oppScores[n - 1]);
    }
    // The turn just played has passed to the opponent.
    showTurnLine(own, match.oppScores, pitcrew::TurnHolder::kOpponent, match.oppName);
}

// A button whose picture fails to load is left out and the other still works. The menu exists just
// on this face of the screen, which is why its users check the pointer.
void QRN_Multiplayer::addSelectionMenu() {
    const float w = winSize.width, h = winSize.height;
    std::vector<engine::MenuItem*> items;
    if (auto* fb = engine::MenuItemImage::create(
            "fb.png", "fbTouch.png", [this](engine::Ref* sender) { actionFbFriends(sender); })) {
        fb->setPosition(w / 2, h / 2 - kFbButtonBelowMiddle);
        items.push_back(fb);
    }
    if (auto* rand = engine::MenuItemImage::create(
            "rand.png", "randTouch.png",
            [this](engine::Ref* sender) { actionRandPlayer(sender); })) {
        rand->setPosition(w / 2, h / 2 + kRandButtonAboveMiddle);
        items.push_back(rand);
    }
    selectionMenu = menuAtOrigin(items);
    addChild(selectionMenu);
}

void QRN_Multiplayer::addPitNowMenu() {
    std::vector<engine::MenuItem*> items;
    if (auto* pitNow =
            engine::MenuItemImage::create("pitNow.png", "pitNowTouch.png",
                                          [this](engine::Ref* sender) { actionPitNow(sender); })) {
        pitNow->setPosition(winSize.width / 2,
                            pitNow->getContentSize().height / kPitNowHeightDivisor);
        items.push_back(pitNow);
    }
    pitNowMenu = menuAtOrigin(items);
    // Stays hidden until onGameBack() learns that the turn is the player's own.
    pitNowMenu->setVisible(false);
    addChild(pitNowMenu);
}

void QRN_Multiplayer::setRoundScores(int round, const std::string& own,
                                     const std::string& opponent) {
    // A round not played is said so, small and dimmed, never shown as a score.
    const auto show = [this](int tag, const std::string& score) {
        auto* label = dynamic_cast<engine::LabelBMFont*>(roundsLayer->getChildByTag(tag));
        if (!label) return;
        const bool played = score != pitcrew::kUnplayedScore;
        label->setString(pitcrew::shownScore(score));
        // Scale and colour are set both ways, because the same label goes from not played to a
        // score during a match.
        label->setScale(played ? 1 : kLineScale);
        label->setColor(played ? engine::Color3B(255, 255, 255) : kNotPlayedColor);
    };
    show(kOwnScoreTagBefore + round, own);
    show(kOppScoreTagBefore + round, opponent);
}

// Takes the turn holder from the state itself. The size is checked before turnHolderOf() gets to
// see the state.
void QRN_Multiplayer::onGameBack(const pitcrew::TurnState& turnState) {
    if (turnState.size() == pitcrew::kTurnStateSize)
        onGameBack(turnState, pitcrew::turnHolderOf(turnState));
}

void QRN_Multiplayer::onGameBack(const pitcrew::TurnState& turnState, pitcrew::TurnHolder holder) {
    using namespace pitcrew;
    // The fields below are read by fixed index, so a state of another size is dropped whole,
    // before anything on the screen changes.
    if (turnState.size() != kTurnStateSize) return;
    if (selectionMenu) selectionMenu->setVisible(false);
    engine::log("usr = %s", forLog(turnState[kTurnOwnId]).c_str());
    engine::log("opp = %s", forLog(turnState[kTurnOpponentId]).c_str());
    engine::log("turn = %s", forLog(turnState[kTurnHolderId]).c_str());
    if (ownNameLabel) ownNameLabel->setString(turnState[kTurnOwnName]);
    if (opponentNameLabel) opponentNameLabel->setString(turnState[kTurnOpponentName]);
    std::array<std::string, kMatchRounds> ownScores, oppScores;
    for (int n = 1; n <= kMatchRounds; ++n) {
        // The assignment yields the array element, so the reference names the copy kept for the
        // turn line below.
        const std::string& own = ownScores[n - 1] = turnState[kTurnOwnScoreBefore + n];
        const std::string& opponent = oppScores[n - 1] = turnState[kTurnOppScoreBefore + n];
        setRoundScores(n, own, opponent);
        engine::log("ur score = %s", forLog(own).c_str());
        engine::log("opp score = %s", forLog(opponent).c_str());
    }
    // Stored along with being shown, so that a later showStoredTurnLine() works from these same
    // scores.
    storeTurnState(turnState);
    showTurnLine(ownScores, oppScores, holder, turnState[kTurnOpponentName]);
    roundsLayer->setVisible(true);
    // Another turn holder leaves Pit Now as it is: a turn already offered stays offered. A
    // match that is over has no turn left to offer.
    if (holder == TurnHolder::kOwn) pitNowMenu->setVisible(true);
    // Has to come after the check above: with the turn marked as the player's own but all rounds
    // played, Pit Now is shown there and taken away again here.
    if (holder == TurnHolder::kNobody || standingOf(ownScores, oppScores).allPlayed())
        pitNowMenu->setVisible(false);
}

// Just starts the request. The choice stays on the screen until onGameBack() hides it, so it can
// be pressed again meanwhile.
void QRN_Multiplayer::actionFbFriends(engine::Ref*) {
    AppWarpFacade::sharedAppWarp()->openFb();
}

void QRN_Multiplayer::actionRandPlayer(engine::Ref*) {
    AppWarpFacade::sharedAppWarp()->openAppWarp();
}

void QRN_Multiplayer::actionPitNow(engine::Ref*) {
    // Set before the loading scene is made, since that scene is given no destination of its own.
    QRN_SharedClass::sharedInstance()->nextScene = kNextSceneMultiplayerTurn;
    engine::Director::instance().replaceScene(QRN_Loading::scene());
}

void QRN_Multiplayer::actionGoToMenu(engine::Ref*) {
    engine::TextureCache::instance().removeUnusedTextures();
    engine::log("goingToMain");
    QRN_SharedClass::sharedInstance()->nextScene = kNextSceneMainMenu;
    engine::Director::instance().replaceScene(QRN_Loading::scene());
}

// A label that could not be made reads as empty text.
std::string QRN_Multiplayer::labelText(int tag) const {
    auto* label = dynamic_cast<const engine::TextLabel*>(roundsLayer->getChildByTag(tag));
    return label ? label->getString() : std::string();
}

// Reads the labels themselves, so a round not played appears as "not played" and untouched labels
// as their placeholders, even while the rounds are hidden; roundsVisible tells which. initUI()
// must have run, since the rounds layer and the Pit Now menu are used unchecked.
void QRN_Multiplayer::describeState(nlohmann::json& out) const {
    nlohmann::json rows = nlohmann::json::array();
    for (int n = 1; n <= pitcrew::kMatchRounds; ++n)
        rows.push_back({{"own", labelText(kOwnScoreTagBefore + n)},
                        {"opp", labelText(kOppScoreTagBefore + n)}});
    out["multiplayer"] = {
        {"ownName", labelText(kOwnNameTag)},
        {"opponentName", labelText(kOpponentNameTag)},
        {"turnLine", labelText(kTurnLineTag)},
        {"notice",
         noticeLabel && noticeLabel->isVisible() ? noticeLabel->getString() : std::string()},
        {"rows", rows},
        {"selectionVisible", selectionMenu && selectionMenu->isVisible()},
        {"roundsVisible", roundsLayer->isVisible()},
        {"pitNowVisible", pitNowMenu->isVisible()}};
}
