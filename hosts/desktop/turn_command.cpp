/*
 * Parses the JSON on the calling thread and hands over the result on a second one.
 */
#include "turn_command.h"

#include <thread>
#include <utility>

#include "multiplayer/turn_state_intake.h"

namespace desktop {

std::string runTurnCommand(const std::string& rest) {
    if (rest.empty()) return "expected \"turn JSON\" with a JSON array after turn";
    pitcrew::TurnState state;
    std::string error;
    if (!pitcrew::parseTurnStateJson(rest, state, error)) return "turn: " + error;
    // The thread uses the local `state` by reference, so it must be joined before returning.
    std::thread([&state] { pitcrew::deliverTurnState(std::move(state)); }).join();
    return {};
}

}  // namespace desktop
