// The practice drills: the stop starts as usual (countdown, car driving in), but only the
// objects of one job are laid out, and the clock stops when that job is done.
#include "engine/log.h"
#include "game/car.h"
#include "game/hud.h"
#include "game/lug_ring.h"
#include "game/single_in_game.h"
#include "replay/replay_shelf.h"
#include "results/drill_results.h"

namespace {
// Three full pumps take the car from its wheels to the top.
constexpr int kPumpsToTop = 3;
}  // namespace

bool QRN_SingleInGame::isDrillType(ePitGameType type) {
    return type == kPitGameSkillJack || type == kPitGameSkillGas || type == kPitGameSkillTire;
}

pitcrew::Drill QRN_SingleInGame::drill() const {
    switch (gameType) {
        case kPitGameSkillGas:
            return pitcrew::Drill::Gas;
        case kPitGameSkillTire:
            return pitcrew::Drill::Tire;
        default:
            return pitcrew::Drill::Jack;
    }
}

void QRN_SingleInGame::layoutDrill() {
    const int none = engine::Node::kInvalidTag;
    switch (drill()) {
        case pitcrew::Drill::Jack: {
            auto* jack = new QRN_PitTask(kPitTaskJack);
            placeTask(jack, engine::Vec2(winSize.width - jackEdgeInset(jack), winSize.height / 2),
                      this, 0, none);
            break;
        }
        case pitcrew::Drill::Gas:
            hud->setGaugeVisible(true);
            placeTask(new QRN_PitTask(kPitTaskGas), engine::Vec2(winSize.width / 2, winSize.height),
                      this, 0, none);
            break;
        case pitcrew::Drill::Tire: {
            loosenButton->setVisible(true);
            tightenButton->setVisible(true);
            lugGunSprite->setVisible(true);
            const engine::Vec2 hub = car->getRightTirePosition();
            for (int i = 0; i < pitcrew::kLugNutCount; ++i)
                placeTask(new QRN_PitTask(kPitTaskLugNut), pitcrew::lugNutPosition(hub, i), this, 0,
                          i);
            auto* tire = new QRN_PitTask(kPitTaskNewTire);
            tire->setVisible(false);
            placeTask(tire, firstSideTireHome(tire), this, 0, none);
            // The jack is not this drill's job: the car goes up before the clock starts.
            for (int pump = 0; pump < kPumpsToTop; ++pump) car->carLift(1.0f);
            raiseNutsWithWheel();
            break;
        }
    }
}

bool QRN_SingleInGame::drillJobDone() const {
    switch (drill()) {
        case pitcrew::Drill::Jack:
            for (const auto& task : tasksArray)
                if (task->taskType == kPitTaskJack && task->isDone()) return true;
            return false;
        case pitcrew::Drill::Gas:
            return gasFillsDone >= 1;
        case pitcrew::Drill::Tire: {
            // Five nuts off, the tire on, five nuts tight: the tire done and every nut done.
            bool tireOn = false;
            for (const auto& task : tasksArray) {
                if (task->taskType == kPitTaskNewTire) tireOn = task->isDone();
                if (task->taskType == kPitTaskLugNut && !task->isDone()) return false;
            }
            return tireOn;
        }
    }
    return false;
}

void QRN_SingleInGame::finishDrill() {
    bPitStarted = false;
    bJackInProgress = bGasInProgress = bLugWorkStarted = false;
    engine::log("drill done in %f", totalTime);
    displayResults();
}

void QRN_SingleInGame::displayDrillResults() {
    setTouchEnabled(false);
    exitButton->setVisible(false);
    car->stopSFX();
    const pitcrew::Drill d = drill();
    const float previousBest = pitcrew::loadDrillBest(d)[0];
    // A drill whose time ran out did not do its job: it has no time to keep.
    const bool finished = drillJobDone();
    // A watched replay is not a new run: the records stay as they are.
    if (finished && !isWatching()) {
        pitcrew::addDrillTime(d, totalTime);
        if (totalTime <= previousBest && pitcrew::lastReplay())
            pitcrew::keepBestReplay(pitcrew::bestReplayKind(gameType), *pitcrew::lastReplay());
    }
    if (QRN_DrillResults* results = QRN_DrillResults::create(d, totalTime, previousBest, finished))
        addChild(results);
}
