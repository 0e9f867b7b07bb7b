/*
 * Builds one JSON snapshot of the running game from the director, the shared state, the settings
 * and the nodes of the scene. describeState fills the common fields first, then hands the same
 * object to the screen layer and its direct children, so that those implementing StateReporter can
 * add their own. The running scene is looked up afresh on each call, and without one the screen
 * name is empty.
 */
#include "app/state_report.h"

#include "app/screen_tag.h"
#include "app/state_reporter.h"
#include "engine/backend/scene_dump.h"
#include "engine/engine.h"
#include "state/shared_class.h"

namespace pitcrew {
namespace {

using nlohmann::json;

// The layer that stands for the screen: by convention the scene's child with tag 1, else its
// first child.
engine::Node* screenLayer() {
    auto* scene = engine::Director::instance().getRunningScene();
    if (!scene) return nullptr;
    if (auto* tagged = scene->getChildByTag(kScreenTag)) return tagged;
    const auto& children = scene->getChildren();
    return children.empty() ? nullptr : children.front().get();
}

json sharedJson() {
    auto* s = QRN_SharedClass::sharedInstance();
    json best = json::array();
    for (float t : s->bestTimes) best.push_back(t);
    return {{"nextScene", s->nextScene},
            {"isTutorial", s->isTutorial},
            {"isMultiplayer", s->isMultiplayer},
            {"isSoundOn", s->isSoundOn},
            {"hasSavedRecords", s->hasSavedRecords},
            {"bestTimes", best},
            {"lastMultiplayerTimeText", s->lastMultiplayerTimeText}};
}

}  // namespace

std::string runningScreenName() {
    auto* layer = screenLayer();
    return layer ? engine::className(*layer) : std::string();
}

json describeState() {
    auto& director = engine::Director::instance();
    json out;
    out["frame"] = director.frameCount();
    out["time"] = director.simulatedTime();
    out["paused"] = director.isPaused();
    out["scene"] = runningScreenName();
    out["shared"] = sharedJson();
    out["settings"] = engine::describeSettings();
    // Set before the scene check, so both keys hold arrays even when no scene is running.
    out["labels"] = json::array();
    out["menus"] = json::array();
    if (auto* scene = director.getRunningScene()) {
        out["labels"] = engine::describeLabels(*scene);
        out["menus"] = engine::describeMenus(*scene);
    }
    // The screen writes before its children, so a child that sets the same key replaces the
    // screen's value. Nodes deeper than direct children are not asked.
    if (auto* screen = screenLayer()) {
        if (auto* reporter = dynamic_cast<const StateReporter*>(screen))
            reporter->describeState(out);
        // Overlays (the results) are children of the screen and report themselves.
        for (const auto& child : screen->getChildren())
            if (auto* reporter = dynamic_cast<const StateReporter*>(child.get()))
                reporter->describeState(out);
    }
    out["textureBytes"] = engine::TextureCache::instance().residentBytes();
    return out;
}

}  // namespace pitcrew
