#include "harness/moments.h"

#include "harness/game_probe.h"
#include "harness/game_session.h"

namespace bench::moments {

namespace {
// More than any stop needs: the countdown, a played stop and the loading screens.
constexpr int kPatience = 60 * 120;
// The time-limit stop alone runs five minutes.
constexpr int kLongPatience = 60 * 330;

bool until(bool (*done)(), int patience = kPatience) {
    return GameSession::instance().runUntil(done, patience);
}
}  // namespace

bool mainMenu() {
    return probe::onScreen("QRN_MainMenuOrvek") ||
           until([] { return probe::onScreen("QRN_MainMenuOrvek"); });
}

bool loadingScreen() {
    return probe::onScreen("QRN_Loading") || until([] { return probe::onScreen("QRN_Loading"); });
}

bool nextStopScene() {
    if (probe::game() && !until([] { return probe::game() == nullptr; })) return false;
    return until([] { return probe::game() != nullptr; });
}

bool nextStopFuelFlowing() {
    if (!nextStopScene()) return false;
    return until([] { return probe::fuelFlowing() && !probe::secondSide(); });
}

bool secondSide() {
    return probe::secondSide() || until([] { return probe::secondSide(); });
}

bool results() {
    return probe::resultsShown() || until([] { return probe::resultsShown(); }, kLongPatience);
}

}  // namespace bench::moments
