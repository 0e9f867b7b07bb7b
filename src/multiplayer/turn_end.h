#pragma once

#include <string>

namespace pitcrew {

// The way back from a multiplayer turn's stop, once the game layer has stopped its clock,
// actions, touches and sounds: formats `totalTime` (seconds) as time text, drops unused
// textures, keeps the text as the shared lastMultiplayerTimeText, replaces the running scene
// with a fresh multiplayer screen (which shows it in the first unplayed round) and reports
// it to the multiplayer manager as updateScore("usr", text).
// Before the report, the stop's replay is written to roundReplayPath(), where the manager sends
// it from with the score (an older round's file is removed when there is none).
void finishMultiplayerTurn(float totalTime);

// The round's replay beside the settings file: "multiplayer-round.replay"; "" when the settings
// live in memory only.
constexpr const char* kRoundReplayName = "multiplayer-round.replay";
std::string roundReplayPath();

}  // namespace pitcrew
