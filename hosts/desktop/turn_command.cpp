/*
 * Handles the one word "turn": the JSON is parsed on the script's thread, and only a state that
 * parsed is delivered.
 */
#include "turn_command.h"

#include <thread>
#include <utility>

#include "multiplayer/turn_state_intake.h"

namespace desktop {

bool runTurnCommand(const std::string& word, const std::string& rest, std::string* error) {
    if (word != "turn") return false;
    if (rest.empty()) {
        *error = "expected \"turn JSON\" with a JSON array after turn";
        return true;
    }
    pitcrew::TurnState state;
    if (!pitcrew::parseTurnStateJson(rest, state, *error)) {
        *error = "turn: " + *error;
        return true;
    }
    // Joined at once, so the reference to `state` stays valid and delivery has returned before the
    // next script line.
    std::thread([&state] { pitcrew::deliverTurnState(std::move(state)); }).join();
    return true;
}

}  // namespace desktop
