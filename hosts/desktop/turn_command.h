#pragma once

#include <string>

namespace desktop {

// The script command "turn JSON": a multiplayer turn state (a JSON array of fifteen strings),
// delivered from another thread as the Java side would, through the game's intake. Returns
// what was expected when the line is bad, else an empty string.
std::string runTurnCommand(const std::string& rest);

}  // namespace desktop
