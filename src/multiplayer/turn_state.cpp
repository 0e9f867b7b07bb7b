#include "multiplayer/turn_state.h"

#include "engine/settings.h"

namespace pitcrew {
namespace {

const char* const kUserNameKey = "userName";
const char* const kOppNameKey = "oppName";
const char* const kDefaultUserName = "You";
const char* const kDefaultOppName = "Opponent";
// A round never stored reads as played with a placeholder score, so a screen rebuilt without
// any turn state never places a new time.
const char* const kDefaultScore = "1";

std::string myScoreKey(int round) {
    return "myScore" + std::to_string(round);
}
std::string oppScoreKey(int round) {
    return "oppScore" + std::to_string(round);
}

}  // namespace

TurnState turnStateFromJavaOrder(const std::array<std::string, kTurnStateSize>& parameters) {
    TurnState state;
    state.reserve(kTurnStateSize);
    for (int parameter : kJavaParameterForIndex) state.push_back(parameters[parameter - 1]);
    return state;
}

bool isOwnTurn(const TurnState& state) {
    return state[kTurnOwnId] == state[kTurnHolderId];
}

void storeTurnState(const TurnState& state) {
    auto& settings = engine::Settings::instance();
    settings.setString(kUserNameKey, state[kTurnOwnName]);
    settings.setString(kOppNameKey, state[kTurnOpponentName]);
    for (int n = 1; n <= kMatchRounds; ++n) {
        settings.setString(myScoreKey(n), state[kTurnOwnScoreBefore + n]);
        settings.setString(oppScoreKey(n), state[kTurnOppScoreBefore + n]);
    }
}

StoredMatch loadStoredMatch() {
    const auto& settings = engine::Settings::instance();
    StoredMatch match;
    match.userName = settings.getString(kUserNameKey, kDefaultUserName);
    match.oppName = settings.getString(kOppNameKey, kDefaultOppName);
    for (int n = 1; n <= kMatchRounds; ++n) {
        match.myScores[n - 1] = settings.getString(myScoreKey(n), kDefaultScore);
        match.oppScores[n - 1] = settings.getString(oppScoreKey(n), kDefaultScore);
    }
    return match;
}

}  // namespace pitcrew
