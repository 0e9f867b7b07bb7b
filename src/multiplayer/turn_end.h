#pragma once

namespace pitcrew {

// The way back from a multiplayer turn's stop, once the game layer has stopped its clock,
// actions, touches and sounds: formats `totalTime` (seconds) as time text, drops unused
// textures, keeps the text as the shared lastMultiplayerTimeText, replaces the running scene
// with a fresh multiplayer screen (which shows it in the first unplayed round) and reports
// it to the multiplayer manager as updateScore("usr", text).
void finishMultiplayerTurn(float totalTime);

}  // namespace pitcrew
