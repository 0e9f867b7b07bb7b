/*
 * Runs the air gun: which way it turns and what working a nut with it does. The choice rests on
 * bWheelOff and bTightenMode: the fitting mode loosens or tightens the nut, the other one turns it
 * red. A nut therefore gets done twice on a side, first off and then tight, and doMoveNewTire
 * makes it active again in between. After each nut that gets done, a check in the side's job logic
 * decides whether the stop moves on.
 */
#include "engine/actions.h"
#include "game/pictures.h"
#include "game/single_in_game.h"

namespace {
// The button whose picture ends in Down marks the mode in use.
const char* const kLoosenActiveFrame = "SP_LoosenDown.png";
const char* const kLoosenIdleFrame = "SP_LoosenUp.png";
const char* const kTightenActiveFrame = "SP_TightenDown.png";
const char* const kTightenIdleFrame = "SP_TightenUp.png";
const char* const kWrongToolFrame = "SP_LugNutRed1.png";
const char* const kTightenedFrame = "SP_LugNutGreen1.png";

// From the fifth wrong tap on, the player is told to switch the gun.
constexpr int kWrongTapsBeforeHint = 4;
// A loosened nut drops to the ground and vanishes.
constexpr float kNutFallY = 50;
constexpr float kNutFallSeconds = 0.5f;
}  // namespace

const char* QRN_SingleInGame::loosenButtonFrame(bool tighten) {
    return tighten ? kLoosenIdleFrame : kLoosenActiveFrame;
}

const char* QRN_SingleInGame::tightenButtonFrame(bool tighten) {
    return tighten ? kTightenActiveFrame : kTightenIdleFrame;
}

// A hidden gun cannot be switched, as after displayResults. Asking for the mode already in use
// returns early, so the hint stays up until the gun really changes.
void QRN_SingleInGame::switchAirgun(bool tighten) {
    if (!lugGunSprite->isVisible()) return;
    if (tighten == bTightenMode) return;
    switchGunHint->setVisible(false);
    bTightenMode = tighten;
    pitcrew::showFrame(loosenButton, loosenButtonFrame(tighten));
    pitcrew::showFrame(tightenButton, tightenButtonFrame(tighten));
}

// A nut that is already red is not counted as another mistake, but the fitting mode still works on
// it.
void QRN_SingleInGame::workLugNut(QRN_PitTask* nut) {
    const bool red = nut->taskState == kTaskStateWrongTool;
    if (!bWheelOff) {
        bLugWorkStarted = true;
        if (!bTightenMode)
            doRemoveLug(nut);
        else if (!red)
            markWrongTool(nut);
    } else {
        if (bTightenMode)
            doTightenLug(nut);
        else if (!red)
            markWrongTool(nut);
    }
}

void QRN_SingleInGame::markWrongTool(QRN_PitTask* nut) {
    ++wrongToolCount;
    nut->taskState = kTaskStateWrongTool;
    pitcrew::showFrame(nut, kWrongToolFrame);
    if (wrongToolCount > kWrongTapsBeforeHint) switchGunHint->setVisible(true);
}

void QRN_SingleInGame::doRemoveLug(QRN_PitTask* nut) {
    nut->runAction(engine::Spawn::create({
        engine::EaseBounceOut::create(
            engine::MoveTo::create(kNutFallSeconds, engine::Vec2(nut->getPositionX(), kNutFallY))),
        engine::FadeOut::create(kNutFallSeconds),
    }));
    nut->playNutLoosen();
    // Set before the check below, which counts done nuts to tell when the wheel is free.
    nut->taskState = kTaskStateDone;
    // The replacement tire shows up as soon as the first nut is off.
    for (const auto& task : tasksArray) {
        if (task->taskType != kPitTaskNewTire) continue;
        task->setOpacity(QRN_PitTask::kWaitingTireOpacity);
        task->setVisible(true);
    }
    checkIfJackAndLugComplete();
}

void QRN_SingleInGame::doTightenLug(QRN_PitTask* nut) {
    pitcrew::showFrame(nut, kTightenedFrame);
    nut->playNutTighten();
    nut->taskState = kTaskStateDone;
    // Four done nuts and one still active or red leave this false.
    bool allTight = true;
    for (const auto& task : tasksArray)
        if (task->taskType == kPitTaskLugNut && !task->isDone()) allTight = false;
    if (allTight) noteJobDone("nuts");
    checkToFlipOrShowDropJack();
}
