#pragma once

#include <optional>
#include <string>

#include "engine/geometry.h"

class QRN_SingleInGame;

namespace bench {

// Cheap looks at the running game, for deciding when a moment has come (the full state dump
// costs more than a frame).
namespace probe {

// Class of the running screen layer, e.g. "QRN_MainMenuOrvek" (empty while none).
std::string screen();
inline bool onScreen(const char* name) {
    return screen() == name;
}
// The stop being played, or null.
QRN_SingleInGame* game();
bool fuelFlowing();
bool secondSide();
bool resultsShown();
// A scene waits to take over at the next frame.
bool sceneChangePending();
// Centre (design units) of the visible, enabled results menu item with this tag.
std::optional<engine::Vec2> resultsButton(int tag);

}  // namespace probe
}  // namespace bench
