/*
 * Builds the best-times screen: the stop times on a panel, the practice drills with a button and
 * times beside it, and a replay button while a best stop is kept. scene() leads through create()
 * and init() to initUI(), which lays out the sprites first because the time rows are children of
 * the panel it then finds by tag. Button presses arrive in redirector(), which goes by the
 * sender's tag to the main menu, a drill or the replay. describeState() reports the texts gathered
 * while building, so it has nothing to tell about drills before addDrills() has run.
 */
#include "menus/records_screen.h"

#include <nlohmann/json.hpp>

#include "app/loading_scene.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "game/single_in_game.h"
#include "layout/vq_scene_mgr.h"
#include "menus/main_menu.h"
#include "menus/menu_building.h"
#include "replay/replay_shelf.h"
#include "state/drill_records.h"
#include "state/shared_class.h"

namespace {
// This screen's sprite sheet: read when it opens, let go when it closes.
const char* const kSheet = "record_menu.plist";
const LayoutEntry kLayout[] = {
    {"imMainmenuRecordsiPhone.png", 61, 28},     {"b2MainMenuUpRecordsiPhone.png", 26, 20},
    {"b2MainMenuDownRecordsiPhone.png", 26, 20}, {"imLogoRecordsiPhone.png", 366, 18},
    {"imBlackRecordsiPhone.png", 245, 101},      {"imTowerRecordsiPhone.png", 210, 70},
    {"imLogo2RecordsiPhone.png", 222, 73},       {"imTimesRecordsiPhone.png", 311, 84},
    {"imRecordsRecordsiPhone.png", 195, 22},
};
// Counted from the table, so an added entry is laid out without a change to the call in initUI().
constexpr int kItemCount = sizeof kLayout / sizeof kLayout[0];
// Out of 255, so about 78 % opaque: the background shows faintly through the panel.
constexpr std::uint8_t kPanelOpacity = 199;

// Rows sit a quarter of the way into the panel, the first with its bottom at 80 % of the
// panel's height, each next one nine tenths of a row lower.
constexpr float kRowX = 0.25f;
constexpr float kFirstRowY = 0.8f;
constexpr float kRowStep = 0.9f;
constexpr float kRowScale = 0.8f;
// A light red: pure red letters on the panel measured 2.6:1; this reads at 4.5:1 or more.
const engine::Color3B kRowColour(255, 160, 150);
// An empty table says so, as the drills do.
const char* const kNoStopTime = "NO TIME YET";
// Marks the "no time" label among the panel's children, so that rowTexts() can leave it out.
constexpr int kTagNoTimes = 5;
const char* const kRowFont = "QRN_Font.fnt";

// The drills' column, left of the rank tower: a heading, then per drill its button and its
// best three beside it.
struct DrillButton {
    pitcrew::Drill drill;
    // What redirector() reads from the pressed button and startDrill() looks up here.
    int tag;
    const char* picture;
    // Handed to the loading screen through the shared nextScene.
    eNextScene nextScene;
};
// The order counts: describeState() pairs entry i with drillRows_[i], which addDrills() fills in
// this same order.
const DrillButton kDrillButtons[pitcrew::kDrillCount] = {
    {pitcrew::Drill::Jack, QRN_RecordsOrvek::kTagDrillJack, "b1DrillJack.png", kNextSceneDrillJack},
    {pitcrew::Drill::Gas, QRN_RecordsOrvek::kTagDrillGas, "b1DrillGas.png", kNextSceneDrillGas},
    {pitcrew::Drill::Tire, QRN_RecordsOrvek::kTagDrillTire, "b1DrillTire.png", kNextSceneDrillTire},
};
const engine::Vec2 kDrillHeading(205, 512);
// The first three drills have their tops at 470, 325 and 180. Three rows of times reach 18 + 2 *
// 38 = 94 down to the middle of the last, well within the 145 a drill has.
constexpr float kDrillTop = 470, kDrillStep = 145;
constexpr float kDrillButtonX = 105, kDrillTimesX = 205;
constexpr float kDrillRowStep = 38;
constexpr float kDrillHeadingScale = 0.8f, kDrillRowScale = 0.72f;
const engine::Color3B kDrillHeadingColour(255, 190, 20);
const engine::Color3B kDrillRowColour(0, 255, 0);
const char* const kNoDrillTime = "NO TIME YET";
// Under the table, clear of the rank tower, the panel and the footer.
const engine::Vec2 kWatchBestPosition(700, 105);
// The same kind decides whether the button is offered and which replay it plays, so the two cannot
// drift apart.
const char* const kBestStopKind = "stop";
}  // namespace

// When the layer cannot be made the scene is still returned, just empty, so callers get something
// to run.
engine::Scene* QRN_RecordsOrvek::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (QRN_RecordsOrvek* layer = create()) scene->addChild(layer);
    return scene;
}

QRN_RecordsOrvek::~QRN_RecordsOrvek() {
    releaseScreenSheet(this, kSheet);
}

QRN_RecordsOrvek* QRN_RecordsOrvek::create() {
    return createAndInit(new QRN_RecordsOrvek());
}

bool QRN_RecordsOrvek::init() {
    if (!Layer::init()) return false;
    initUI();
    return true;
}

void QRN_RecordsOrvek::initUI() {
    addWindowBackground(this, "imStock2.png");
    // Read before the layout runs, so this screen's frames are in the cache when its sprites are
    // built.
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheet);
    VQEngine::LayoutList items = getLayoutItems();
    VQEngine::VQSceneMgr::initSpritesInNode([this](engine::Ref* sender) { redirector(sender); },
                                            "QRN_RecordsOrvek", this, items, 0, kItemCount);
    if (engine::Node* panel = getChildByTag(kTagPanel)) panel->setOpacity(kPanelOpacity);
    addTimeRows();
    addDrills();
}

// Fills one menu with the drill buttons and writes the times beside them as plain labels. A
// picture that fails to load costs that drill its button but not its times.
void QRN_RecordsOrvek::addDrills() {
    if (engine::LabelBMFont* heading = engine::LabelBMFont::create("PRACTICE", kRowFont)) {
        heading->setScale(kDrillHeadingScale);
        heading->setColor(kDrillHeadingColour);
        heading->setPosition(kDrillHeading);
        addChild(heading);
    }
    // With the menu at the origin, the items' positions are positions on this layer. It is added
    // even if it stays without buttons, because describeState() looks for the replay button in it.
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 0, kTagDrillMenu);
    // Without this a second build would append its rows behind the old ones, and describeState()
    // would go on reporting the old.
    drillRows_.clear();
    for (int i = 0; i < pitcrew::kDrillCount; ++i) {
        const DrillButton& spec = kDrillButtons[i];
        const float top = kDrillTop - float(i) * kDrillStep;
        if (engine::Sprite* picture = engine::Sprite::create(spec.picture)) {
            auto* item = engine::MenuItemSprite::create(
                picture, nullptr, nullptr, [this](engine::Ref* sender) { redirector(sender); });
            if (item) {
                // Half the picture's height below top, so that a picture placed by its middle has
                // its upper edge at top.
                item->setPosition(kDrillButtonX, top - picture->getContentSize().height / 2);
                menu->addChild(item, 0, spec.tag);
            }
        }
        std::vector<std::string> texts;
        // An unused slot holds kEmptySlot or more, so the comparison keeps just the times that
        // were really set.
        for (float t : pitcrew::loadDrillBest(spec.drill))
            if (t < QRN_SharedClass::kEmptySlot) texts.push_back(QRN_SharedClass::convertToTime(t));
        // Kept before the placeholder goes in: a drill without times is reported as an empty list,
        // not as a row reading "NO TIME YET".
        drillRows_.push_back(texts);
        if (texts.empty()) texts.push_back(kNoDrillTime);
        for (std::size_t row = 0; row < texts.size(); ++row) {
            engine::LabelBMFont* label = engine::LabelBMFont::create(texts[row], kRowFont);
            if (!label) break;
            label->setScale(kDrillRowScale);
            label->setColor(kDrillRowColour);
            // Anchored at the left middle, so times of different widths share one left edge.
            label->setAnchorPoint(engine::Vec2(0, 0.5f));
            // For the first drill, with top at 470, the rows lie at 452, 414 and 376.
            label->setPosition(kDrillTimesX, top - 18 - float(row) * kDrillRowStep);
            addChild(label);
        }
    }
    addWatchBest(menu);
}

// Loads the replay just to learn whether there is one, and drops it again; watchBest() reads its
// own copy. The button goes into the drills' menu, where describeState() looks for it by tag.
void QRN_RecordsOrvek::addWatchBest(engine::Node* menu) {
    if (!pitcrew::loadBestReplay(kBestStopKind)) return;
    engine::Sprite* picture = engine::Sprite::create("b1WatchBest.png");
    if (!picture) return;
    auto* item = engine::MenuItemSprite::create(
        picture, nullptr, nullptr, [this](engine::Ref* sender) { redirector(sender); });
    if (!item) return;
    item->setPosition(kWatchBestPosition);
    menu->addChild(item, 0, kTagWatchBest);
}

void QRN_RecordsOrvek::watchBest() {
    // Read again: the file may have gone since the screen was built.
    std::optional<pitcrew::Replay> best = pitcrew::loadBestReplay(kBestStopKind);
    // With the replay gone, the press does nothing and the screen stays.
    if (!best) return;
    engine::log("replay: watching the best stop");
    unscheduleAllCallbacks();
    setTouchEnabled(false);
    engine::Director::instance().replaceScene(QRN_SingleInGame::watchScene(*best));
}

// A tag that is not in the table changes nothing.
void QRN_RecordsOrvek::startDrill(int tag) {
    for (const DrillButton& spec : kDrillButtons) {
        if (spec.tag != tag) continue;
        unscheduleAllCallbacks();
        setTouchEnabled(false);
        // Every game is entered through the loading screen, which empties the caches.
        QRN_SharedClass::sharedInstance()->nextScene = spec.nextScene;
        engine::Director::instance().replaceScene(QRN_Loading::scene());
        return;
    }
}

void QRN_RecordsOrvek::addTimeRows() {
    QRN_SharedClass* shared = QRN_SharedClass::sharedInstance();
    // Done before the panel is looked up, so the shared values are fresh even when there is no
    // panel to show them on.
    shared->loadValuesFromSaveFile();
    engine::Node* panel = getChildByTag(kTagPanel);
    if (!panel) return;

    // The table is ascending with its empty slots last, so the list ends at the first one.
    int listed = 0;
    // The bound is tested first: with a full table the loop stops there instead of reading past
    // the last slot. Two times followed by empty slots give 2.
    while (listed < QRN_SharedClass::kBestTimeSlots &&
           shared->bestTimes[listed] < QRN_SharedClass::kEmptySlot) {
        ++listed;
    }

    const engine::Size panelSize = panel->boundingBox().size;
    if (listed == 0) {
        if (engine::LabelBMFont* empty = engine::LabelBMFont::create(kNoStopTime, kRowFont)) {
            empty->setColor(kRowColour);
            empty->setScale(kRowScale);
            // Centred across the panel, at the height where the first time would stand.
            empty->setPosition(panelSize.width / 2, kFirstRowY * panelSize.height);
            panel->addChild(empty, 0, kTagNoTimes);
        }
    }
    for (int i = 0; i < listed; ++i) {
        const std::string text = QRN_SharedClass::convertToTime(shared->bestTimes[i]);
        engine::LabelBMFont* row = engine::LabelBMFont::create(text, kRowFont);
        if (!row) return;
        row->setColor(kRowColour);
        // Anchored at the bottom left corner, which is the point the position below sets.
        row->setAnchorPoint(engine::Vec2(0, 0));
        row->setScale(kRowScale);
        panel->addChild(row);
        // Measured after setScale(), so the step follows the height as drawn. On a panel 400 high
        // with rows 40 high, the bottoms lie at 320, 284 and 248.
        const float rowHeight = row->boundingBox().size.height;
        row->setPosition(kRowX * panelSize.width,
                         kFirstRowY * panelSize.height - float(i) * kRowStep * rowHeight);
    }
}

VQEngine::LayoutList QRN_RecordsOrvek::getLayoutItems() const {
    return makeLayoutList(kLayout);
}

void QRN_RecordsOrvek::redirector(engine::Ref* sender) {
    // Copied out first, so the checks that still follow a scene change no longer touch the sender.
    // The tags differ, so at most one branch acts.
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    engine::log("record redirector : %d", tag);
    if (tag == kTagMainMenu) B2RMenuUp(sender);
    if (tag == kTagDrillJack || tag == kTagDrillGas || tag == kTagDrillTire) startDrill(tag);
    if (tag == kTagWatchBest) watchBest();
}

// Goes straight to the menu instead of through the loading screen as startDrill() does, so the
// textures are cleared here.
void QRN_RecordsOrvek::B2RMenuUp(engine::Ref*) {
    unscheduleAllCallbacks();
    setTouchEnabled(false);
    // The main menu loads its pictures again rather than finding this screen's leftovers.
    engine::TextureCache::instance().removeAllTextures();
    engine::Director::instance().replaceScene(QRN_MainMenuOrvek::scene());
}

// Reads the labels back from the panel, so it gives what is shown rather than what is stored.
// Children that are not text are passed over by the cast.
std::vector<std::string> QRN_RecordsOrvek::rowTexts() const {
    std::vector<std::string> texts;
    const engine::Node* panel = getChildByTag(kTagPanel);
    if (!panel) return texts;
    for (const auto& child : panel->getChildren()) {
        if (child->getTag() == kTagNoTimes) continue;  // says there are none
        if (auto* label = dynamic_cast<const engine::TextLabel*>(child.get())) {
            texts.push_back(label->getString());
        }
    }
    return texts;
}

void QRN_RecordsOrvek::describeState(nlohmann::json& out) const {
    out["recordRows"] = rowTexts();
    nlohmann::json drills = nlohmann::json::object();
    // Bounded by drillRows_ too, which is empty until addDrills() has run.
    for (int i = 0; i < pitcrew::kDrillCount && i < int(drillRows_.size()); ++i)
        drills[pitcrew::drillName(kDrillButtons[i].drill)] = drillRows_[i];
    out["drillRecords"] = drills;
    const engine::Node* menu = getChildByTag(kTagDrillMenu);
    // The && makes this a plain true or false, and it is false when the menu itself is absent.
    out["watchBest"] = menu && menu->getChildByTag(kTagWatchBest);
}
