#pragma once

#include <string>

#include "multiplayer/turn_state.h"

namespace pitcrew {

// Takes a turn state from the multiplayer manager. Safe from any thread: the state is copied
// and applied on the game thread at the start of the next frame, in the order delivered.
// There the multiplayer screen (the running scene's child with tag 1) gets it through
// onGameBack; when another screen runs (the stop of a turn, say) it goes to the settings
// store instead, so the next multiplayer screen shows it. A state that is not fifteen
// strings long is dropped with a log line.
void deliverTurnState(TurnState turnState);

// Reads a JSON array of fifteen strings in Java parameter order (null reads as "", like a
// null Java string) into `turnState`, in TurnState order. On failure returns false, leaves
// `turnState` alone and says why in `error`.
bool parseTurnStateJson(const std::string& text, TurnState& turnState, std::string& error);

}  // namespace pitcrew
