/*
 * Builds one JSON snapshot of the game by reading the engine singletons, the shared game state and
 * the live scene tree. The screen layer is looked up afresh on each call and supplies both the
 * screen name and the extra fields. General fields go in first, then the screen and its direct
 * children write into the same object. Labels and menus come from two recursive walks that start
 * at the scene itself.
 */
#include "app/state_report.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "app/screen_tag.h"
#include "app/state_reporter.h"
#include "engine/engine.h"
#include "state/shared_class.h"

namespace pitcrew {
namespace {

using nlohmann::json;

// typeid on the reference gives the runtime class, not Node. The demangler allocates its text with
// malloc, hence the free; if it fails, the raw type name is returned.
std::string demangledClassName(const engine::Node& node) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : typeid(node).name();
}

json rectJson(const engine::Rect& r) {
    return {{"x", r.origin.x}, {"y", r.origin.y}, {"w", r.size.width}, {"h", r.size.height}};
}

// The layer that stands for the screen: by convention the scene's child with tag 1, else its
// first child.
engine::Node* screenLayer() {
    auto* scene = engine::Director::instance().getRunningScene();
    // Null means no running scene or a scene without children, so callers must test the result.
    if (!scene) return nullptr;
    if (auto* tagged = scene->getChildByTag(kScreenTag)) return tagged;
    const auto& children = scene->getChildren();
    return children.empty() ? nullptr : children.front().get();
}

void collectLabels(const engine::Node& node, json& out) {
    // A hidden node hides its whole subtree, even labels whose own flag says visible.
    if (!node.isVisible()) return;
    if (auto* label = dynamic_cast<const engine::TextLabel*>(&node)) {
        // The anchor is a fraction of the size: a 200 by 40 label anchored at (0.5, 0.5) gives the
        // local point (100, 20), which is then converted to world space.
        auto world = node.convertToWorldSpace(
            engine::Vec2(node.getContentSize().width * node.getAnchorPoint().x,
                         node.getContentSize().height * node.getAnchorPoint().y));
        out.push_back({{"text", label->getString()},
                       {"x", world.x},
                       {"y", world.y},
                       {"tag", node.getTag()},
                       {"box", rectJson(node.worldBoundingBox())}});
    }
    for (const auto& child : node.getChildren()) collectLabels(*child, out);
}

// Unlike the label walk, this one enters hidden branches too and reports visibility as a field.
// Only direct children of a menu are listed as items.
void collectMenus(const engine::Node& node, json& out) {
    if (auto* menu = dynamic_cast<const engine::Menu*>(&node)) {
        for (const auto& child : menu->getChildren()) {
            auto* item = dynamic_cast<const engine::MenuItem*>(child.get());
            if (!item) continue;
            json entry = {{"tag", item->getTag()},
                          {"box", rectJson(item->worldBoundingBox())},
                          {"visible", item->isVisibleInTree()},
                          {"enabled", item->isEnabled()}};
            if (auto* toggle = dynamic_cast<const engine::MenuItemToggle*>(item))
                entry["selectedIndex"] = toggle->getSelectedIndex();
            out.push_back(entry);
        }
    }
    for (const auto& child : node.getChildren()) collectMenus(*child, out);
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

json settingsJson() {
    // Starting as an object makes empty settings come out as {} rather than null.
    json out = json::object();
    // Each value keeps the JSON type of the alternative its variant holds.
    for (const auto& [key, value] : engine::Settings::instance().values())
        std::visit([&out, &key = key](const auto& v) { out[key] = v; }, value);
    return out;
}

}  // namespace

std::string runningScreenName() {
    auto* layer = screenLayer();
    return layer ? demangledClassName(*layer) : std::string();
}

json describeState() {
    auto& director = engine::Director::instance();
    json out;
    out["frame"] = director.frameCount();
    out["time"] = director.simulatedTime();
    out["paused"] = director.isPaused();
    out["scene"] = runningScreenName();
    out["shared"] = sharedJson();
    out["settings"] = settingsJson();
    out["labels"] = json::array();
    out["menus"] = json::array();
    if (auto* scene = director.getRunningScene()) {
        collectLabels(*scene, out["labels"]);
        collectMenus(*scene, out["menus"]);
    }
    if (auto* screen = screenLayer()) {
        // The screen writes before its children, so a child using the same key wins. Reporters
        // deeper than direct children are not asked.
        if (auto* reporter = dynamic_cast<const StateReporter*>(screen))
            reporter->describeState(out);
        // Overlays (the results) are children of the screen and report themselves.
        for (const auto& child : screen->getChildren())
            if (auto* reporter = dynamic_cast<const StateReporter*>(child.get()))
                reporter->describeState(out);
    }
    // Written after the reporters, so it replaces any value they put under this key.
    out["textureBytes"] = engine::TextureCache::instance().residentBytes();
    return out;
}

}  // namespace pitcrew
