#pragma once

#include <nlohmann/json.hpp>

namespace pitcrew {
// Everything a script needs to see of the running game, as one JSON object: frame, scene
// (class of the running screen), shared, settings, labels, menus, and the fields the
// running screen reports itself (see StateReporter).
nlohmann::json describeState();
// The class name of the running screen layer, e.g. "QRN_MainMenuOrvek".
std::string runningScreenName();
}  // namespace pitcrew
