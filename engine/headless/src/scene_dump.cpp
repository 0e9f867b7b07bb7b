/*
 * Walks a node tree depth first and writes what it finds as JSON, and lists the settings store the
 * same way. Each collector appends to one array handed down the recursion, so a parent's entries
 * come before those of its children. The public functions create the array or object first, so an
 * empty result is [] or {} and not null.
 */
#include "engine/backend/scene_dump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <variant>

#include "engine/label.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/settings.h"

namespace engine {

namespace {
using nlohmann::json;

void collectLabels(const Node& node, json& out) {
    // Returning here skips the whole subtree, so a visible label under a hidden parent is left out
    // too.
    if (!node.isVisible()) return;
    if (auto* label = dynamic_cast<const TextLabel*>(&node)) {
        // The anchor is a fraction of the size: a 100 x 20 label anchored at (0.5, 0.5) gives the
        // local point (50, 10).
        auto world =
            node.convertToWorldSpace(Vec2(node.getContentSize().width * node.getAnchorPoint().x,
                                          node.getContentSize().height * node.getAnchorPoint().y));
        out.push_back({{"text", label->getString()},
                       {"x", world.x},
                       {"y", world.y},
                       {"tag", node.getTag()},
                       {"box", rectJson(node.worldBoundingBox())}});
    }
    for (const auto& child : node.getChildren()) collectLabels(*child, out);
}

void collectMenus(const Node& node, json& out) {
    if (auto* menu = dynamic_cast<const Menu*>(&node)) {
        for (const auto& child : menu->getChildren()) {
            auto* item = dynamic_cast<const MenuItem*>(child.get());
            if (!item) continue;
            json entry = {{"tag", item->getTag()},
                          {"box", rectJson(item->worldBoundingBox())},
                          {"visible", item->isVisibleInTree()},
                          {"enabled", item->isEnabled()}};
            if (auto* toggle = dynamic_cast<const MenuItemToggle*>(item))
                entry["selectedIndex"] = toggle->getSelectedIndex();
            out.push_back(entry);
        }
    }
    // Runs for menus too, so a menu nested in another menu is also found.
    for (const auto& child : node.getChildren()) collectMenus(*child, out);
}
}  // namespace

std::string className(const Node& node) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : typeid(node).name();
}

json rectJson(const Rect& r) {
    return {{"x", r.origin.x}, {"y", r.origin.y}, {"w", r.size.width}, {"h", r.size.height}};
}

json describeLabels(const Node& root) {
    json out = json::array();
    collectLabels(root, out);
    return out;
}

json describeMenus(const Node& root) {
    json out = json::array();
    collectMenus(root, out);
    return out;
}

json describeSettings() {
    json out = json::object();
    // The visitor stores each value with its own type, so a number stays a number in the JSON.
    for (const auto& [key, value] : Settings::instance().values())
        std::visit([&out, &key = key](const auto& v) { out[key] = v; }, value);
    return out;
}

}  // namespace engine
