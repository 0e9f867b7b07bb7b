#include "game/car.h"
#include "game/hud.h"
#include "game/single_in_game.h"
#include "state/shared_class.h"

namespace {
constexpr float kTimeLimitSeconds = 300;
}  // namespace

void QRN_SingleInGame::timeStats(float dt) {
    if (!bPitStarted) return;
    if (bFlippedSide)
        secondSideTime += dt;
    else
        firstSideTime += dt;
    if (!bObjectTouched) reactionTime += dt;
    if (bGasInProgress) gasTime += dt;
    if (bJackInProgress) jackTime += dt;
    if (bLugWorkStarted) lugTime += dt;
    totalTime = firstSideTime + secondSideTime;

    if (totalTime > kTimeLimitSeconds) {
        bPitStarted = bGasInProgress = bLugWorkStarted = bJackInProgress = false;
        bObjectTouched = true;
        car->stopAllActions();
        displayResults();
        car->stopSFX();
    }
    hud->setTimerText(bTutorial ? QRN_Hud::kTutorialTimerText
                                : QRN_SharedClass::convertToTime(totalTime));
}
