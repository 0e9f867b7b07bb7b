#pragma once

#include <string>

namespace desktop {

// The script command "turn JSON": a multiplayer turn state (a JSON array of fifteen strings),
// delivered from another thread as the Java side would, through the game's intake. Runs as
// the script runner's hook for commands the engine does not know: false for any other word;
// true when the word is "turn", with `error` set when the line is bad.
bool runTurnCommand(const std::string& word, const std::string& rest, std::string* error);

}  // namespace desktop
