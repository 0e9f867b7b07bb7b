// The rules every frame must keep, whatever the monkey did.
#include <algorithm>

#include "engine/engine.h"
#include "game/single_in_game.h"
#include "monkey.h"
#include "monkey_parts.h"
#include "multiplayer/turn_state.h"
#include "state/shared_class.h"

namespace reliability {

namespace {

using monkey_parts::field;
using nlohmann::json;

constexpr float kEmpty = QRN_SharedClass::kEmptySlot;

const QRN_SingleInGame* runningStop() {
    auto* scene = engine::Director::instance().getRunningScene();
    return scene ? dynamic_cast<const QRN_SingleInGame*>(scene->getChildByTag(1)) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the rules

void Monkey::fail(const std::string& what, const json& state) {
    if (!report_.failure.empty()) return;
    report_.failure = "frame " + std::to_string(frame_) + " on " + state.value("scene", "?") +
                      ": " + what + "\nrecent log:\n" + game_.recentLog();
}

void Monkey::check(const json& state) {
    const std::string screen = state.value("scene", "");
    report_.screens.insert(screen);
    const bool results = state.contains("results");
    if (results && !resultsShown_) {
        ++report_.stopsFinished;
        report_.screens.insert("results");
    }
    resultsShown_ = results;
    try {
        // Everything shown and stored is text: the state line needs no replacement.
        state.dump(-1, ' ', false, json::error_handler_t::strict);
    } catch (const json::exception& e) {
        fail(std::string("the state line is not UTF-8: ") + e.what(), state);
    }

    // The best-time table: ascending, empty slots last, and never worse than it has been.
    const auto* shared = QRN_SharedClass::sharedInstance();
    for (int i = 0; i < QRN_SharedClass::kBestTimeSlots; ++i) {
        const float t = shared->bestTimes[i];
        if (!(t >= 0 && t <= kEmpty)) fail("best time " + std::to_string(t) + " is no time", state);
        if (i > 0 && t < shared->bestTimes[i - 1]) fail("the best times are out of order", state);
        if (t > bestSoFar_[i]) fail("best time " + std::to_string(i) + " got worse", state);
        bestSoFar_[i] = std::min(bestSoFar_[i], t);
    }

    // A turn state, wherever it arrived, is kept as it will be shown.
    if (turnPending_) {
        turnPending_ = false;
        if (engine::Settings::instance().getString("userName") != expectedUserName_)
            fail("the turn state's name was not kept as text", state);
        const json& match = field(state, "multiplayer");
        if (match.is_object() && match.value("ownName", "") != expectedUserName_)
            fail("the turn state's name is not shown as kept", state);
    }

    // Inside a stop: objects in their four states, the sides add up, the clock goes on.
    const json& game = field(state, "game");
    const QRN_SingleInGame* stop = runningStop();
    if (!game.is_object() || !stop) {
        stopLayer_ = nullptr;
        return;
    }
    if (game.value("gameType", -1) == kPitGameTutorial) report_.screens.insert("tutorial stop");
    if (QRN_SharedClass::sharedInstance()->isMultiplayer)
        report_.screens.insert("multiplayer turn");
    for (const auto& task : game["tasks"]) {
        const int s = task.value("state", -1);
        if (s < 0 || s > 3) fail("a pit object is in state " + std::to_string(s), state);
    }
    const float total = game.value("totalTime", -1.0f);
    if (total != -1.0f &&
        game.value("firstSideTime", 0.0f) + game.value("secondSideTime", 0.0f) != total)
        fail("the side times do not add up to the total", state);
    if (stop == stopLayer_ && total < stopClock_) fail("the clock ran backwards", state);
    stopLayer_ = stop;
    stopClock_ = total;
}

}  // namespace reliability
