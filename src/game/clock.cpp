#include "game/car.h"
#include "game/hud.h"
#include "game/single_in_game.h"
#include "state/shared_class.h"

namespace {
constexpr float kTimeLimitSeconds = 300;

// Everything under `node` stops where it is: the car's body halves and wheel run the drop
// and the flip as actions of their own, the objects their fades and turns.
void stopActionsBelow(engine::Node* node) {
    node->stopAllActions();
    for (const auto& child : node->getChildren()) stopActionsBelow(child.get());
}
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
        // The stop is over: the fuel stops flowing and nothing of the pit moves any more.
        bPitStarted = bGasInProgress = bLugWorkStarted = bJackInProgress = bFillGas = false;
        bObjectTouched = true;
        stopActionsBelow(this);
        displayResults();
        car->stopSFX();
    }
    hud->setTimerText(bTutorial ? QRN_Hud::kTutorialTimerText
                                : QRN_SharedClass::convertToTime(totalTime));
}
