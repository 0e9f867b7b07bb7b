/*
 * Answers small questions about the running game by reading its live objects. Most of them go
 * through game(), which finds the stop's layer by tag in the running scene and gives null on any
 * other screen, so they then answer false or nothing.
 */
#include "harness/game_probe.h"

#include "app/state_report.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "game/single_in_game.h"
#include "results/results_display.h"

namespace bench::probe {

namespace {
// Looks only at direct children of the game layer.
const QRN_ResultsDisplay* resultsOf(const QRN_SingleInGame& game) {
    for (const auto& child : game.getChildren())
        if (auto* results = dynamic_cast<const QRN_ResultsDisplay*>(child.get())) return results;
    return nullptr;
}

// Searches depth first, the node before its children, and returns the first visible match. A
// hidden item with the right tag does not end the search.
const engine::MenuItem* findItem(const engine::Node& node, int tag) {
    if (auto* item = dynamic_cast<const engine::MenuItem*>(&node))
        if (item->getTag() == tag && item->isVisibleInTree()) return item;
    for (const auto& child : node.getChildren())
        if (auto* found = findItem(*child, tag)) return found;
    return nullptr;
}
}  // namespace

std::string screen() {
    return pitcrew::runningScreenName();
}

QRN_SingleInGame* game() {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene) return nullptr;
    return dynamic_cast<QRN_SingleInGame*>(scene->getChildByTag(QRN_SingleInGame::kLayerTag));
}

bool fuelFlowing() {
    const QRN_SingleInGame* g = game();
    return g && g->bFillGas;
}

bool secondSide() {
    const QRN_SingleInGame* g = game();
    return g && g->bFlippedSide;
}

bool resultsShown() {
    const QRN_SingleInGame* g = game();
    return g && resultsOf(*g);
}

bool sceneChangePending() {
    return engine::Director::instance().getPendingScene() != nullptr;
}

std::optional<engine::Vec2> resultsButton(int tag) {
    const QRN_SingleInGame* g = game();
    const QRN_ResultsDisplay* results = g ? resultsOf(*g) : nullptr;
    const engine::MenuItem* item = results ? findItem(*results, tag) : nullptr;
    if (!item) return std::nullopt;
    const engine::Rect box = item->worldBoundingBox();
    // The box's origin is a corner, so half the size is added: x 100 with width 40 gives 120.
    return engine::Vec2(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
}

}  // namespace bench::probe
