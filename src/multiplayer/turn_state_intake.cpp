#include "multiplayer/turn_state_intake.h"

#include <nlohmann/json.hpp>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "multiplayer/multiplayer_screen.h"

namespace pitcrew {
namespace {

void applyTurnState(const TurnState& state) {
    auto* scene = engine::Director::instance().getRunningScene();
    auto* screen =
        scene ? dynamic_cast<QRN_Multiplayer*>(scene->getChildByTag(QRN_Multiplayer::kScreenTag))
              : nullptr;
    if (screen) {
        screen->onGameBack(state);
        return;
    }
    storeTurnState(state);
    engine::log("turn state kept for the next multiplayer screen");
}

}  // namespace

void deliverTurnState(TurnState turnState) {
    if (turnState.size() != kTurnStateSize) {
        engine::log("turn state dropped: %zu strings instead of %zu", turnState.size(),
                    kTurnStateSize);
        return;
    }
    // Names come from another program; from here on they are text the game can show, store
    // and print alike.
    for (std::string& entry : turnState) entry = validUtf8(entry);
    engine::Director::instance().runOnGameThread(
        [state = std::move(turnState)] { applyTurnState(state); });
}

bool parseTurnStateJson(const std::string& text, TurnState& turnState, std::string& error) {
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!json.is_array() || json.size() != kTurnStateSize) {
        error = "expected a JSON array of " + std::to_string(kTurnStateSize) + " strings";
        return false;
    }
    std::array<std::string, kTurnStateSize> parameters;
    for (std::size_t i = 0; i < kTurnStateSize; ++i) {
        const auto& entry = json[i];
        if (entry.is_string()) {
            parameters[i] = entry.get<std::string>();
        } else if (!entry.is_null()) {
            error = "entry " + std::to_string(i + 1) + " is not a string";
            return false;
        }
    }
    turnState = turnStateFromJavaOrder(parameters);
    return true;
}

}  // namespace pitcrew
