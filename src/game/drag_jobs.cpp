#include <algorithm>
#include <string>

#include "engine/actions.h"
#include "engine/log.h"
#include "game/car.h"
#include "game/hud.h"
#include "game/pictures.h"
#include "game/single_in_game.h"
#include "game/stop_pictures.h"
#include "state/shared_class.h"

namespace {
constexpr float kTireSnapRadius = 30;
constexpr float kGasSnapRadius = 20;
constexpr float kWiperSnapRadius = 48;

// The centre of the filler's ring as the car shows it, at rest; it rises with the car. The
// can hangs from the top edge by its centre, the top of the can as drawn (its spout), and
// fills when that point comes within the snap radius of the ring's centre. It is never pushed
// above the screen's top edge or, with the car up, above the ring: a can dragged up against
// the top edge stops level with the filler, however it was taken, and fills as it slides over
// the ring. At this height even a can taken by its spout reaches the raised ring.
constexpr float kFillerBaseY = 627;
constexpr float kFirstSideFillerX = 284;
constexpr float kSecondSideFillerX = 838;
// The can stays in the strip along the top: its centre never goes below H - h / 2.2.
constexpr float kGasCanStripDivisor = 2.2f;
const char* const kFuelHintFrame = "SP_FuelHint.png";
// The hint's arrow ends this far under the gauge strip: it points up at the ring without
// running in between the gauge and its percentage.
constexpr float kFuelHintGapUnderHud = 6;
constexpr int kMaxGasFills = 2;
const char* const kGasGlowingImage = "SP_GasGlowing.png";
const char* const kSecondCanImage = "imSPGas.png";
const char* const kFullText = "100%";
constexpr float kCanFadeSeconds = 1.0f;

// The jack handle travels between H/2 - 100 and H/2.
constexpr float kJackTravel = 100;

const engine::Vec2 kWiperTarget(177, 310);
// Swept past these lines the wiper sticks until it is let go.
constexpr float kWiperFreezeMargin = 50;
const char* const kCleanGlowingImage = "SD_WindShieldCleanGlowing.png";
constexpr float kWiperFadeSeconds = 1.0f;
constexpr float kDirtFadeSeconds = 0.5f;

const char* const kTutorialTightenCard = "imgTutorial_Tighten.png";
const char* const kTutorialLoosenCard = "imgTutorial_Loosen.png";

bool near(const engine::Vec2& a, const engine::Vec2& b, float radius) {
    return QRN_SharedClass::sharedInstance()->isDistanceBetweenPoint(a, b, radius);
}
}  // namespace

engine::Vec2 QRN_SingleInGame::tireTarget() const {
    return bFlippedSide ? car->getFlippedTirePosition() : car->getRightTirePosition();
}

// The filler's height follows the body, from 646 on the ground to 676 at the top, so the can's
// target moves as the jack is pumped.
engine::Vec2 QRN_SingleInGame::fillerTarget() const {
    return engine::Vec2(bFlippedSide ? kSecondSideFillerX : kFirstSideFillerX,
                        kFillerBaseY + car->getLiftValueOfCar());
}

void QRN_SingleInGame::addFuelHint() {
    fuelHint = pitcrew::spriteFromFrame(kFuelHintFrame);
    fuelHint->setVisible(false);
    addChild(fuelHint, 0);
}

void QRN_SingleInGame::placeFuelHint() {
    // Shown while a can waits to be brought: not while it fills, not after the last fill,
    // and not in a drill without a can.
    const QRN_PitTask* can = nullptr;
    for (const auto& task : tasksArray)
        if (task->taskType == kPitTaskGas) can = task.get();
    fuelHint->setVisible(bPitStarted && can && !can->isDone());
    const float tip = hud->gasCanIcon->boundingBox().minY() - kFuelHintGapUnderHud;
    fuelHint->setPosition(fillerTarget().x, tip - fuelHint->getContentSize().height / 2);
}

engine::Vec2 QRN_SingleInGame::wiperTarget() {
    return kWiperTarget;
}

// On a screen 768 high the handle moves between 284 and 384.
float QRN_SingleInGame::jackLowestY() const {
    return winSize.height / 2 - kJackTravel;
}
float QRN_SingleInGame::jackHighestY() const {
    return winSize.height / 2;
}

// Heights are computed from each nut's home, not added to its current place, so repeated calls do
// not pile up. Homes must therefore be the positions with the wheel on the ground.
void QRN_SingleInGame::raiseNutsWithWheel() {
    const float lift = car->getLiftValueOfTire();
    for (const auto& task : tasksArray)
        if (task->taskType == kPitTaskLugNut)
            task->setPosition(task->homePosition.x, task->homePosition.y + lift);
}

void QRN_SingleInGame::doMoveNewTire(QRN_PitTask* tire, const engine::Vec2& candidate) {
    // The new tire cannot go on before the old wheel is off.
    if (tire->isDone() || !bWheelOff) return;
    tire->setPosition(candidate);
    tire->setOpacity(255);
    if (!near(tire->getPosition(), tireTarget(), kTireSnapRadius)) return;

    if (bTutorial && tutorialStep != kPitTaskAny) {
        tutorialStep = kPitTaskLugNut;
        showTutorialCard(kTutorialTightenCard);
    }
    // From now on the car's own wheel sprite stands for the new tire.
    tire->setOpacity(0);
    car->wheel->stopAllActions();
    car->wheel->setOpacity(255);
    tire->taskState = kTaskStateDone;
    noteJobDone("tire");
    tire->bSelected = false;
    wrongToolCount = 0;
    tire->playChangeWheel();
    for (const auto& task : tasksArray) {
        if (task->taskType != kPitTaskLugNut) continue;
        task->taskState = kTaskStateActive;
        task->stopAllActions();
        task->setOpacity(255);
        pitcrew::showFrame(task, QRN_PitTask::pictureFor(kPitTaskLugNut));
    }
    raiseNutsWithWheel();
}

void QRN_SingleInGame::doMoveGasToPoint(QRN_PitTask* can, const engine::Vec2& candidate) {
    if (can->isDone()) return;
    can->setPosition(candidate);
    const float lowest = winSize.height - can->getContentSize().height / kGasCanStripDivisor;
    if (can->getPositionY() < lowest) can->setPositionY(lowest);
    const float highest = std::max(winSize.height, fillerTarget().y);
    if (can->getPositionY() > highest) can->setPositionY(highest);
    engine::log("target : %f , %f", can->getPositionX(), can->getPositionY());
    if (!near(can->getPosition(), fillerTarget(), kGasSnapRadius)) return;

    can->runAction(engine::FadeOut::create(kCanFadeSeconds));
    can->taskState = kTaskStateDone;
    can->bSelected = false;
    pitcrew::showImageFile(can, kGasGlowingImage);
    placeFuelHint();
    if (gasFillsDone <= kMaxGasFills) {
        hud->setGasBarScale();
        bFillGas = true;
        if (gasFillsDone == 0 && !isDrill()) pitcrew::preloadSecondFillPictures();
    }
}

void QRN_SingleInGame::fillGas(float dt) {
    if (!bFillGas) return;
    gasFillTimer += dt;
    gasPercent = int(hud->gasBar->getScaleX() * 100 + 1);
    hud->setPercentText(std::to_string(gasPercent) + "%");
    if (gasFillTimer < QRN_Hud::kFillSeconds) return;

    if (bTutorial && tutorialStep != kPitTaskAny) {
        tutorialStep = kPitTaskLugNut;
        showTutorialCard(kTutorialLoosenCard);
    }
    hud->setPercentText(kFullText);
    gasFillTimer = 0;
    bFillGas = false;
    ++gasFillsDone;
    noteJobDone("gas");
    // A gas drill is one fill: its can is not brought back.
    if (gasFillsDone == kMaxGasFills || isDrill()) bGasInProgress = false;
    if (gasFillsDone == 1 && !isDrill()) {
        // The same can comes back for the second fill.
        for (const auto& task : tasksArray) {
            if (task->taskType != kPitTaskGas) continue;
            pitcrew::showImageFile(task, kSecondCanImage);
            task->taskState = kTaskStateActive;
            task->setOpacity(255);
            task->setPosition(task->homePosition);
        }
        hud->switchGasCan();
        placeFuelHint();
    }
    checkToFlipOrShowDropJack();
}

void QRN_SingleInGame::doMoveJackToPoint(QRN_PitTask* jack, const engine::Vec2& previous,
                                         const engine::Vec2& current,
                                         const engine::Vec2& candidate) {
    const float low = jackLowestY();
    const float high = jackHighestY();
    // Only y follows the finger; the handle keeps its x and is held within its travel.
    jack->setPosition(jack->getPositionX(), candidate.y);
    if (jack->getPositionY() > high) jack->setPositionY(high);
    if (jack->getPositionY() < low) jack->setPositionY(low);

    // Only the finger's downward travel pumps, in proportion to the distance, whatever the
    // handle's clamped place; a single jump of the whole travel or more is taken as noise.
    if (current.y > previous.y) return;
    const float down = previous.y - current.y;
    if (down >= low) return;
    // On a screen 768 high, low is 284, so moving 71 down is a quarter pump and lifts the body by
    // 2.5. The nuts come after the lift because they read the wheel's new height. A pump that
    // reaches the top calls jackCompleteLift before they are moved.
    car->carLift(down / low);
    raiseNutsWithWheel();
}

void QRN_SingleInGame::doMoveWiperToPoint(QRN_PitTask* wiper, const engine::Vec2& candidate) {
    if (wiper->isDone() || !windshieldLayer->isVisible()) return;
    engine::log("correctTarget : %f , %f", candidate.x, candidate.y);
    if (wiper->getPositionY() < kWiperTarget.y - kWiperFreezeMargin ||
        wiper->getPositionX() < kWiperTarget.x - kWiperFreezeMargin)
        return;
    wiper->setPosition(candidate);
    if (!near(wiper->getPosition(), kWiperTarget, kWiperSnapRadius)) return;

    wiper->runAction(engine::FadeOut::create(kWiperFadeSeconds));
    wiper->taskState = kTaskStateDone;
    wiper->bSelected = false;
    pitcrew::showImageFile(windshieldDirt, kCleanGlowingImage);
    windshieldDirt->runAction(engine::FadeOut::create(kDirtFadeSeconds));
    bWindshieldDone = true;
    noteJobDone("windshield");
    checkToFlipOrShowDropJack();
}
