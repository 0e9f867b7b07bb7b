#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/geometry.h"

namespace engine {

class Node;

// What a script or a test sees of a tree, in design units, for a game's state dump.

// The node's class as the program names it (demangled), e.g. "MainMenuLayer".
std::string className(const Node& node);
// Every visible label under `root` (itself included), in tree order: `text`, `x`, `y` (its
// anchor point), `tag`, `box` ({x, y, w, h}).
nlohmann::json describeLabels(const Node& root);
// Every item of every menu under `root`: `tag`, `box`, `visible`, `enabled`, and
// `selectedIndex` for a toggle.
nlohmann::json describeMenus(const Node& root);
// Every key of the settings store with its value.
nlohmann::json describeSettings();
// A rectangle as {x, y, w, h}.
nlohmann::json rectJson(const Rect& rect);

}  // namespace engine
