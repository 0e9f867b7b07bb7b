/*
 * Shows the outcome of one drill and acts on the choice made there. create() gets the raw times,
 * and initWith() turns them into three texts, kept as members, and builds the panel, labels and
 * buttons from them. A pressed button comes back through redirector(), which reads its tag and
 * replaces the scene, while describeState() reports the kept texts.
 */
#include "results/drill_results.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/loading_scene.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "game/single_in_game.h"
#include "results/best_comparison.h"
#include "state/shared_class.h"

namespace {
const char* const kPanelImage = "imDrillPanel.png";
const char* const kButtonSheet = "singlesummaryresult.plist";
const char* const kRetryFrame = "b1RetrySSiPhone.png";
const char* const kQuitFrame = "b1QuitSSiPhone.png";
const char* const kFont = "QRN_Font.fnt";
// The best line of a drill that has no time yet.
const char* const kNoBestText = "NO TIME YET";

// A panel over the middle of the pit, the buttons along its bottom.
const engine::Vec2 kPanelCentre(480, 330);
constexpr float kTitleY = 462, kTimeY = 392, kBestY = 322, kComparisonY = 276, kButtonsY = 205;
// The buttons stand 110 to either side of the panel's centre at 480.
constexpr float kRetryX = 370, kQuitX = 590;
constexpr float kTitleScale = 0.9f, kTimeScale = 1.4f, kLineScale = 0.75f;
const engine::Color3B kTitleColour(255, 190, 20);
const engine::Color3B kTimeColour(255, 0, 0);
const engine::Color3B kBestColour(0, 255, 0);
const engine::Color3B kNewBestColour(255, 220, 40);
const engine::Color3B kGapColour(255, 255, 255);

// Time texts start with two spaces below a minute; centred lines look better without them.
std::string trimmed(const std::string& text) {
    // A text with nothing but spaces, or nothing at all, comes back unchanged, since substr() from
    // npos would throw.
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? text : text.substr(first);
}
}  // namespace

QRN_DrillResults* QRN_DrillResults::create(pitcrew::Drill drill, float time, float previousBest,
                                           bool finished) {
    auto* layer = new QRN_DrillResults();
    // A layer that fails here has not been autoreleased yet, so it is deleted directly. Once
    // autorelease() has been called, a delete would release it twice.
    if (!layer->init() || !layer->initWith(drill, time, previousBest, finished)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool QRN_DrillResults::initWith(pitcrew::Drill drill, float time, float previousBest,
                                bool finished) {
    drill_ = drill;
    // previousBest dates from before this run, so a finished time has to be compared here to show
    // the best as it stands now. With 12.5 against 14.0, a finished run shows 12.5 as the best and
    // "NEW BEST"; an unfinished one keeps 14.0 and shows "Time's up".
    const float best = finished ? std::min(time, previousBest) : previousBest;
    timeText_ = trimmed(QRN_SharedClass::convertToTime(time));
    bestText_ = best < QRN_SharedClass::kEmptySlot
                    ? "BEST " + trimmed(QRN_SharedClass::convertToTime(best))
                    : kNoBestText;
    comparisonText_ = finished ? pitcrew::bestComparisonText(time, previousBest) : kTimeUpText;

    // Without the panel picture the texts and buttons are still put up. The z-orders stack the
    // panel at 0, the buttons at 1 and the texts at 2.
    if (engine::Sprite* panel = engine::Sprite::create(kPanelImage)) {
        panel->setPosition(kPanelCentre);
        addChild(panel, 0);
    }
    addLabel(pitcrew::drillTitle(drill), kPanelCentre.x, kTitleY, kTitleScale, kTitleColour);
    addLabel(timeText_, kPanelCentre.x, kTimeY, kTimeScale, kTimeColour);
    addLabel(bestText_, kPanelCentre.x, kBestY, kLineScale, kBestColour);
    // The colour follows from the text itself: the new-best wording gets its own, while a gap, an
    // equal time and "Time's up" share the other.
    addLabel(comparisonText_, kPanelCentre.x, kComparisonY, kLineScale,
             comparisonText_ == pitcrew::kNewBestText ? kNewBestColour : kGapColour);

    // Has to come before the loop below, which looks up the button pictures by their frame names.
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile(kButtonSheet);
    auto redirect = [this](engine::Ref* sender) { redirector(sender); };
    engine::Menu* menu = engine::Menu::create();
    // With the menu at the origin, the items' positions are in the layer's own coordinates.
    menu->setPosition(0, 0);
    const struct {
        const char* frame;
        float x;
        int tag;
    } buttons[] = {{kRetryFrame, kRetryX, kTagRetry}, {kQuitFrame, kQuitX, kTagQuit}};
    for (const auto& b : buttons) {
        engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(b.frame);
        // A button whose picture is missing is left out, and the other one still works.
        if (!picture) continue;
        engine::MenuItemSprite* item =
            engine::MenuItemSprite::create(picture, nullptr, nullptr, redirect);
        if (!item) continue;
        item->setPosition(b.x, kButtonsY);
        // The tag is all that tells the buttons apart, as both call the same function.
        menu->addChild(item, 0, b.tag);
    }
    addChild(menu, 1);
    return true;
}

// Returns null, with nothing added, when the label cannot be made; initWith() carries on without
// that line.
engine::LabelBMFont* QRN_DrillResults::addLabel(const std::string& text, float x, float y,
                                                float scale, const engine::Color3B& colour) {
    engine::LabelBMFont* label = engine::LabelBMFont::create(text, kFont);
    if (!label) return nullptr;
    label->setScale(scale);
    label->setColor(colour);
    label->setPosition(x, y);
    addChild(label, 2);
    return label;
}

void QRN_DrillResults::redirector(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    QRN_SharedClass* shared = QRN_SharedClass::sharedInstance();
    engine::Director& director = engine::Director::instance();
    if (node->getTag() == kTagRetry) {
        // This table and the next are indexed by the drill's number, so their order must match
        // pitcrew::Drill. A new drill needs an entry in both: one left out would silently become
        // the enum's zero value.
        static const eNextScene kNextSceneOf[pitcrew::kDrillCount] = {
            kNextSceneDrillJack, kNextSceneDrillGas, kNextSceneDrillTire};
        static const ePitGameType kGameTypeOf[pitcrew::kDrillCount] = {
            kPitGameSkillJack, kPitGameSkillGas, kPitGameSkillTire};
        const int d = static_cast<int>(drill_);
        shared->nextScene = kNextSceneOf[d];
        // Everything the drill needs is loaded: straight back to the countdown, the car in
        // the box.
        director.replaceScene(QRN_SingleInGame::restartScene(kGameTypeOf[d]));
    } else if (node->getTag() == kTagQuit) {
        // Back where the drill was chosen.
        shared->nextScene = kNextSceneRecords;
        // nextScene is set before the loading scene is created, so the choice is in place whenever
        // that scene reads it.
        director.replaceScene(QRN_Loading::scene());
    }
}

// Reports the kept strings and not the labels, so the state is complete even if a label could not
// be made.
void QRN_DrillResults::describeState(nlohmann::json& out) const {
    out["drillResults"] = {{"drill", pitcrew::drillName(drill_)},
                           {"time", timeText_},
                           {"best", bestText_},
                           {"comparison", comparisonText_},
                           {"visible", isVisible()}};
}
