/*
 * Moves the stop from job to job and from the first side to the second. When a job ends, the
 * checks here count the tasks still open and decide when the old wheel comes off, when the
 * windshield appears and when the drop-jack button shows. doDropJack then lowers the car; after
 * the first side the car calls back doFlipAllObjects, which sets the same task objects up again
 * for the other side. The counts rely on taskState, so a task's state must be changed before a
 * check is called.
 */
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/texture_cache.h"
#include "game/car.h"
#include "game/lug_ring.h"
#include "game/pictures.h"
#include "game/single_in_game.h"
#include "game/stop_pictures.h"

namespace {
constexpr float kOldWheelFadeSeconds = 0.5f;
constexpr float kJackFadeSeconds = 1.0f;
constexpr int kJackAndAllNuts = 1 + pitcrew::kLugNutCount;

const char* const kNewWheelImage = "SP_TireGreen.png";
const char* const kSecondSideWheelImage = "SP_Tire.png";
const char* const kFlippedBackground = "QRN_flippedBg.png";
const char* const kWiperShownImage = "imgWiper.png";
const char* const kJackLeftFrame = "SP_JackLeft.png";

// On the second side the new tire waits right of the hub.
constexpr double kFlippedTireOffsetInWidths = 1.15;

const char* const kTutorialJackCard = "imgTutorial_Jack.png";
const char* const kTutorialNewTireCard = "imgTutorial_NewTire.png";
const char* const kTutorialWindshieldCard = "imgTutorial_Windshield.png";
const char* const kTutorialDropJackCard = "imgTutorial_DropJack.png";
const char* const kTutorialOtherSideCard = "imgTutorial_OtherSide.png";
}  // namespace

// Called after a nut comes off and after the lift, so the two jobs may end in either order.
// Tightened nuts are done too, which is why doTightenLug does not call this.
void QRN_SingleInGame::checkIfJackAndLugComplete() {
    // The jack comes before the nuts in tasksArray, so six means: lifted and all nuts off. The
    // tire drill lays out no jack: its car stands lifted from the start.
    int count = gameType == kPitGameSkillTire ? 1 : 0;
    for (const auto& task : tasksArray) {
        if (task->taskType == kPitTaskJack && task->isDone()) ++count;
        if (task->taskType != kPitTaskLugNut || !task->isDone()) continue;
        ++count;
        // With the jack not yet done, a count of five means all nuts are off and the lift is still
        // to come.
        if (bTutorial && count == pitcrew::kLugNutCount && tutorialStep == kPitTaskLugNut) {
            tutorialStep = kPitTaskJack;
            showTutorialCard(kTutorialJackCard);
        }
        if (count == kJackAndAllNuts) {
            wrongToolCount = 0;
            // From here doMoveNewTire accepts the new tire and workLugNut expects the tighten
            // mode.
            bWheelOff = true;
            noteJobDone("wheel");
            car->wheel->runAction(engine::FadeOut::create(kOldWheelFadeSeconds));
        }
    }
}

// The jack is marked done first because both checks at the end read its state. In a normal stop
// the new tire is still open at this point, so no button appears yet; in the jack drill the last
// check is what ends the run.
void QRN_SingleInGame::jackCompleteLift() {
    for (const auto& task : tasksArray) {
        if (task->taskType != kPitTaskJack) continue;
        task->taskState = kTaskStateDone;
        task->runAction(engine::FadeOut::create(kJackFadeSeconds));
    }
    bJackInProgress = false;
    noteJobDone("jack");
    if (bTutorial && tutorialStep != kPitTaskAny) {
        tutorialStep = kPitTaskNewTire;
        showTutorialCard(kTutorialNewTireCard);
    }
    checkIfJackAndLugComplete();
    checkToFlipOrShowDropJack();
}

void QRN_SingleInGame::checkToFlipOrShowDropJack() {
    // A drill is over when its one job is: no windshield, no drop-jack button, no flip.
    if (isDrill()) {
        // finishDrill clears bPitStarted, so a later check cannot end the drill a second time.
        if (bPitStarted && drillJobDone()) finishDrill();
        return;
    }
    int sideTasksNotDone = 0;
    int allTasksNotDone = 0;
    QRN_PitTask* dropJack = nullptr;
    QRN_PitTask* wiper = nullptr;
    for (const auto& task : tasksArray) {
        if (task->taskType == kPitTaskDropJack) dropJack = task;
        if (task->taskType == kPitTaskWiper) wiper = task;
        if (task->isDone() || task->taskType == kPitTaskDropJack) continue;
        ++allTasksNotDone;
        // Fuel may go in on either side; outside the tutorial the windshield is the
        // second side's job.
        const bool sideJob =
            task->taskType != kPitTaskGas && (bTutorial || task->taskType != kPitTaskWiper);
        // Example: on the first side of a normal stop, with jack, nuts and tire done but can and
        // wiper open, allTasksNotDone is 2 and sideTasksNotDone is 0, so the car may already be
        // dropped.
        if (sideJob) ++sideTasksNotDone;
    }

    if (bTutorial) {
        // The one job left is the wiper, since doMoveWiperToPoint refuses to work while the
        // windshield is hidden.
        if (sideTasksNotDone == 1 && bPitStarted) {
            if (tutorialStep != kPitTaskAny) {
                showTutorialCard(kTutorialWindshieldCard);
                tutorialStep = kPitTaskWiper;
            }
            if (wiper) pitcrew::showImageFile(wiper, kWiperShownImage);
            windshieldLayer->setVisible(true);
            if (wiper) wiper->setVisible(true);
        }
    } else if (allTasksNotDone == 1 && bFlippedSide && bPitStarted) {
        windshieldLayer->setVisible(true);
        if (wiper) wiper->setVisible(true);
    }

    engine::log("allTasksNotDone = %d", allTasksNotDone);
    engine::log("bFlippedSide = %d", int(bFlippedSide));
    engine::log("bFillGas = %d", int(bFillGas));
    engine::log("bDropJackPressed = %d", int(bDropJackPressed));

    // The can counts as done from the moment it starts to fill, so bFillGas holds the button back
    // until the fuel is in; fillGas then runs this check again.
    if (allTasksNotDone == 0 && bFlippedSide && !bFillGas && !bDropJackPressed) {
        if (bPitStarted) {
            engine::log("alltasknotdone windshield next");
            if (wiper) wiper->setVisible(false);
            if (dropJack) dropJack->setVisible(true);
        }
        return;
    }
    // A fill may end between the press and the flip and bring the check back here;
    // bDropJackPressed keeps the button from showing again.
    if (sideTasksNotDone == 0 && !bFlippedSide && !bDropJackPressed && bPitStarted) {
        if (dropJack) dropJack->setVisible(true);
        if (bTutorial && tutorialStep != kPitTaskAny) {
            tutorialStep = kPitTaskDropJack;
            showTutorialCard(kTutorialDropJackCard);
        }
    }
}

void QRN_SingleInGame::doDropJack() {
    if (bFlippedSide && !bWindshieldDone) return;
    engine::trace("drop jack\n");
    bDropJackPressed = true;
    noteJobDone("side");
    // On the first side bPitStarted stays true, so the clock runs on through the drop and the
    // flip, and that time counts for the first side.
    if (!bFlippedSide) {
        wrongToolCount = 0;
        pitcrew::showImageFile(car->wheel, kNewWheelImage);
        pitcrew::preloadSecondSidePictures(bTutorial);
        for (const auto& task : tasksArray)
            if (task->taskType == kPitTaskLugNut) task->setOpacity(0);
        if (bTutorial && tutorialStep != kPitTaskAny) {
            tutorialStep = kPitTaskAny;
            showTutorialCard(kTutorialOtherSideCard);
        }
        car->dropCar(false);
        return;
    }
    pitcrew::preloadResultsPictures(bTutorial);
    pitcrew::showImageFile(car->wheel, kNewWheelImage);
    car->dropCar(true);
    // Stops the clock: timeStats returns at once from now on, and totalTime keeps the value the
    // results will show.
    bPitStarted = false;
    for (const auto& task : tasksArray)
        if (task->taskType == kPitTaskLugNut) task->setOpacity(0);
}

// bFlippedSide is set early because tireTarget and fillerTarget choose their side by it, and
// placeFuelHint at the end needs the new filler. The gun's mode is left alone, so a gun still set
// to tighten turns the second side's nuts red until it is switched.
void QRN_SingleInGame::doFlipAllObjects() {
    const engine::Vec2 hub = car->getFlippedTirePosition();
    bFlippedSide = true;
    bWheelOff = false;
    bLugWorkStarted = false;
    pitcrew::showImageFile(car->wheel, kSecondSideWheelImage);

    for (const auto& task : tasksArray) {
        // Every task is mirrored here; the can, the drop-jack button and the jack are turned back
        // in their cases below.
        task->setFlipX(!task->isFlipX());
        switch (task->taskType) {
            case kPitTaskGas:
            case kPitTaskDropJack:
                task->setFlipX(!task->isFlipX());
                break;
            case kPitTaskJack:
                task->setFlipX(!task->isFlipX());
                task->taskState = kTaskStateIdle;
                // Now pumped from the left edge of the screen.
                task->homePosition = engine::Vec2(jackEdgeInset(task), winSize.height / 2);
                // Undoes the fade that ended the first lift.
                task->setOpacity(255);
                pitcrew::showFrame(task, kJackLeftFrame);
                break;
            case kPitTaskLugNut:
                pitcrew::showFrame(task, QRN_PitTask::pictureFor(kPitTaskLugNut));
                task->taskState = kTaskStateActive;
                task->stopAllActions();
                task->setOpacity(255);
                // The tag is the nut's index on the ring. Nut 1 lands 46 left of the hub and 48 -
                // 36 = 12 above it.
                task->homePosition = pitcrew::lugNutPosition(hub, task->getTag());
                task->setPosition(task->homePosition);
                break;
            case kPitTaskNewTire:
                // A tire 200 wide waits 230 to the right of the hub.
                task->homePosition = engine::Vec2(
                    float(hub.x + kFlippedTireOffsetInWidths * task->getContentSize().width),
                    hub.y);
                task->taskState = kTaskStateActive;
                // Hidden until doRemoveLug shows it with the first nut off, which also replaces
                // the zero opacity left from mounting.
                task->setVisible(false);
                break;
            default:  // the wiper stays mirrored
                break;
        }
    }
    pitcrew::showImageFile(bgSprite, kFlippedBackground);
    // The car purged before the background changed; the first side's background goes now.
    engine::TextureCache::instance().removeUnusedTextures();
    bDropJackPressed = false;
    // Must follow the loop, which has just given the jack and the tire their new homes.
    resetAllTasksPosition();
    placeFuelHint();
}

void QRN_SingleInGame::resetAllTasksPosition() {
    for (const auto& task : tasksArray) {
        // Nuts are skipped because the flip has already placed them.
        if (task->isDone() || task->taskType == kPitTaskLugNut) continue;
        // A can that is filling or in the player's hand stays where it is.
        if (task->taskType == kPitTaskGas && (bFillGas || task->bSelected)) continue;
        task->setPosition(task->homePosition);
    }
}

// Puts an unfinished object back home; a done one stays where its job ended. The tire turns
// see-through again because dragging had made it solid.
void QRN_SingleInGame::resetPositionOfTask(QRN_PitTask* task) {
    if (task->isDone()) return;
    if (task->taskType == kPitTaskNewTire && bLugWorkStarted)
        task->setOpacity(QRN_PitTask::kWaitingTireOpacity);
    task->setPosition(task->homePosition);
}
