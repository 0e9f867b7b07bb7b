/*
 * Puts the result of a stop over the game: pictures, two buttons, a column of times and a line
 * about the best. init() makes only a hidden label layer; initUIForSPMode() adds the pictures and
 * time labels and shows that layer. After that, updateLabelStrings() and showBestComparison() fill
 * in the texts. The buttons lead through redirector() to the loading scene, with nextScene saying
 * where to go.
 */
#include "results/results_display.h"

#include <nlohmann/json.hpp>

#include "app/game_application.h"
#include "app/loading_scene.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "engine/sprite_frame_cache.h"
#include "layout/vq_scene_mgr.h"
#include "results/best_comparison.h"
#include "state/shared_class.h"

namespace {

// The positions are in the layout's own units, not design units; getLayoutItems() converts them.
struct ItemSpec {
    const char* image;
    float x, y;
};
// Retry and Quit first, so their list indexes (their tags) are 0 and 1.
const ItemSpec kItems[] = {
    {"b1RetrySSiPhone.png", 67, 251},    {"b1QuitSSiPhone.png", 183, 251},
    {"imPreviousSSiPhone.png", 302, 35}, {"imScoreSSiPhone.png", 282, 112},
    {"imScore2SSiPhone.png", 245, 53},   {"imScore3SSiPhone.png", 37, 31},
    {"imscore4SSiPhone.png", 67, 112},   {"imKnotSSiPhone.png", 118, 92},
    {"imKnotSSiPhone.png", 151, 92},     {"imKnotSSiPhone.png", 184, 92},
    {"imKnotSSiPhone.png", 217, 92},     {"imKnotSSiPhone.png", 250, 92},
};

constexpr int kLabelLayerZ = 30;
constexpr int kLabelZ = 40;
const char* const kFont = "QRN_Font.fnt";
const char* const kPlaceholderText = "MAHABANG INITIALIZER";
constexpr float kLabelRight = 530;

// The labels are made bottom row first; each row sits 40 above the one made before it.
struct LabelSpec {
    // `index` is the place in timeLabels and in the times given to updateLabelStrings(): 0 for the
    // total, 1 to 6 for the parts. Part i sits at 180 + 40 * (6 - i), so part 4 is at 260.
    int index;
    engine::Color3B colour;
    float scale;
    float y;
    int tag;
};
const engine::Color3B kTotalColour(255, 0, 0);
const engine::Color3B kPartColour(0, 255, 0);
const LabelSpec kLabels[] = {
    {0, kTotalColour, 1.4f, 500, 33}, {6, kPartColour, 0.55f, 180, 34},
    {5, kPartColour, 0.55f, 220, 35}, {4, kPartColour, 0.55f, 260, 36},
    {3, kPartColour, 0.55f, 300, 37}, {2, kPartColour, 0.55f, 340, 38},
    {1, kPartColour, 0.55f, 380, 39},
};

}  // namespace

QRN_ResultsDisplay* QRN_ResultsDisplay::create() {
    return createAndInit(new QRN_ResultsDisplay());
}

bool QRN_ResultsDisplay::init() {
    if (!Layer::init()) return false;
    labelLayer = engine::Layer::create();
    // Stays hidden until setLabelsForNormalMode() has put the labels in.
    labelLayer->setVisible(false);
    addChild(labelLayer, kLabelLayerZ);
    return true;
}

void QRN_ResultsDisplay::initUIForSPMode() {
    VQEngine::LayoutList items = getLayoutItems();
    // Loaded first, so that the frames are in the cache when the sprites are made from the list.
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("singlesummaryresult.plist");
    VQEngine::VQSceneMgr::initSpritesInNode([this](engine::Ref* sender) { redirector(sender); },
                                            "QRN_ResultsDisplay", this, items, 0,
                                            static_cast<int>(items.size()));
    setLabelsForNormalMode();
}

VQEngine::LayoutList QRN_ResultsDisplay::getLayoutItems() const {
    VQEngine::LayoutList items;
    for (const ItemSpec& spec : kItems)
        items.emplace_back(GameApplication::getItem(spec.image, spec.x, spec.y));
    // The whole list is converted at once, after it is filled, by the width of the window.
    VQEngine::convertToDesignUnits(items, engine::Director::instance().getWinSize().width);
    return items;
}

void QRN_ResultsDisplay::setLabelsForNormalMode() {
    for (const LabelSpec& spec : kLabels) {
        engine::LabelBMFont* label = engine::LabelBMFont::create(kPlaceholderText, kFont);
        if (!label) continue;  // the font's fault was logged; the overlay still works
        label->setColor(spec.colour);
        label->setScale(spec.scale);
        // Anchored at the middle of the right edge, so the times line up on the right and a longer
        // one grows to the left.
        label->setAnchorPoint(engine::Vec2(1, 0.5f));
        label->setPosition(kLabelRight, spec.y);
        labelLayer->addChild(label, kLabelZ, spec.tag);
        // A label that could not be made never gets here, which is why the users of timeLabels
        // test for null.
        timeLabels[spec.index] = label;
    }
    labelLayer->setVisible(true);
}

// `times` must hold at least kTimeCount values, in the order of the label indexes, the total
// first.
void QRN_ResultsDisplay::updateLabelStrings(const float* times) {
    for (int i = 0; i < kTimeCount; ++i)
        if (timeLabels[i]) timeLabels[i]->setString(QRN_SharedClass::convertToTime(times[i]));
}

// May be called again: the first call makes the label and later ones only change its colour and
// text. It hangs on labelLayer, so it shows only while that layer does.
void QRN_ResultsDisplay::showBestComparison(float total, float previousBest) {
    // Under the stopwatch, right of Quit: clear of every picture and label of the overlay.
    static const engine::Vec2 kPosition(762, 108);
    constexpr float kScale = 0.75f;
    const std::string text = pitcrew::bestComparisonText(total, previousBest);
    if (!comparisonLabel) {
        comparisonLabel = engine::LabelBMFont::create("", kFont);
        if (!comparisonLabel) return;
        comparisonLabel->setScale(kScale);
        comparisonLabel->setPosition(kPosition);
        labelLayer->addChild(comparisonLabel, kLabelZ, kTagBestComparison);
    }
    // Set on each call, because the label is reused and the verdict may differ. A total of 12.5
    // against 14.0 gives "NEW BEST" in yellow; 15.25 against 14.0 gives "+1.250 to your best" in
    // white.
    comparisonLabel->setColor(text == pitcrew::kNewBestText ? engine::Color3B(255, 220, 40)
                                                            : engine::Color3B(255, 255, 255));
    comparisonLabel->setString(text);
}

// Both buttons arrive here and are told apart by tag. A sender that is not a node, or has another
// tag, does nothing.
void QRN_ResultsDisplay::redirector(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    if (node->getTag() == kTagRetry) b2Retry(sender);
    if (node->getTag() == kTagQuit) b2Quit(sender);
}

void QRN_ResultsDisplay::b2Retry(engine::Ref*) {
    // Set before the loading scene is created, so that the target is already there whenever that
    // scene looks.
    QRN_SharedClass::sharedInstance()->nextScene = kNextSceneNormalGame;
    engine::Director::instance().replaceScene(QRN_Loading::scene());
}

void QRN_ResultsDisplay::b2Quit(engine::Ref*) {
    QRN_SharedClass::sharedInstance()->nextScene = kNextSceneMainMenu;
    engine::Director::instance().replaceScene(QRN_Loading::scene());
}

void QRN_ResultsDisplay::describeState(nlohmann::json& out) const {
    nlohmann::json texts = nlohmann::json::array();
    // A missing label gives an empty string instead of being skipped, so each text keeps its index
    // and the total stays at 0.
    for (const auto* label : timeLabels) texts.push_back(label ? label->getString() : "");
    out["results"] = {{"labels", texts},
                      {"comparison", comparisonLabel ? comparisonLabel->getString() : ""},
                      {"visible", isVisible()}};
}
