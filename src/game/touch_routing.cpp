/*
 * Turns finger events into actions on the objects of a pit stop. The onTouches handlers only pass
 * their set to recordTouches with a letter for the phase, while the ccTouches methods and
 * releaseCancelledTouches do the acting, one touch at a time. Each object remembers the finger
 * that grabbed it in activeTouch; dragging and letting go compare against it, so different fingers
 * can hold different objects at once. Grabbing and dragging wait until bPitStarted is set, but the
 * exit button works before that too.
 */
#include "engine/director.h"
#include "engine/log.h"
#include "game/car.h"
#include "game/single_in_game.h"
#include "state/shared_class.h"

namespace {
// A nut is small and sits among others: it answers only near its centre.
constexpr float kLugNutTouchRadius = 20;
}  // namespace

void QRN_SingleInGame::onTouchesBegan(const engine::TouchSet& touches) {
    recordTouches('b', touches);
}
void QRN_SingleInGame::onTouchesMoved(const engine::TouchSet& touches) {
    recordTouches('m', touches);
}
void QRN_SingleInGame::onTouchesEnded(const engine::TouchSet& touches) {
    recordTouches('e', touches);
}
void QRN_SingleInGame::onTouchesCancelled(const engine::TouchSet& touches) {
    recordTouches('c', touches);
}

void QRN_SingleInGame::ccTouchesBegan(const engine::TouchSet& touches) {
    for (engine::Touch* touch : touches) {
        const engine::Vec2 point = touch->getLocation();
        engine::trace("touchLocation: %.2f ,%.2f\n", point.x, point.y);
        if (exitButton->isVisible()) {
            if (exitButton->boundingBox().containsPoint(point)) {
                // The exit owns this whole gesture set: nothing under it may react.
                bExitPressed = true;
                // Leaving the method here also drops the touches that come later in the set.
                return;
            }
            // A touch that begins elsewhere disarms the exit, so an earlier press that slid off
            // the button cannot fire later.
            bExitPressed = false;
        }
        if (bPitStarted) {
            engine::trace("touch began\n");
            checkIfObjectTouchedAtPoint(point, false, touch);
        }
        if (bTutorial) checkTutorial(point, false);
    }
}

void QRN_SingleInGame::ccTouchesMoved(const engine::TouchSet& touches) {
    for (engine::Touch* touch : touches) {
        if (bPitStarted)
            moveTouchedObjectToPoint(touch->getPreviousLocation(), touch->getLocation(), touch);
    }
}

void QRN_SingleInGame::ccTouchesEnded(const engine::TouchSet& touches) {
    engine::log("touchended");
    for (engine::Touch* touch : touches) {
        const engine::Vec2 point = touch->getLocation();
        // Leaving takes both halves of a tap: bExitPressed from the start and a lift inside the
        // box. A finger that merely slides onto the button and lifts there falls through to the
        // objects.
        if (exitButton->isVisible() && bExitPressed &&
            exitButton->boundingBox().containsPoint(point)) {
            engine::log("gointTomainmenu");
            // Callbacks, actions, touches and car sounds are shut down before the scene change is
            // asked for, so none of them goes on working on a screen that is being left.
            unscheduleAllCallbacks();
            stopAllActions();
            setTouchEnabled(false);
            car->stopSFX();
            gotoMainMenu();
            return;
        }
        if (bPitStarted) checkIfObjectTouchedAtPoint(point, true, touch);
    }
}

void QRN_SingleInGame::releaseCancelledTouches(const engine::TouchSet& touches) {
    // The system took the finger away: no tap happened, but what it held goes home.
    bExitPressed = false;
    // This goes by the finger alone and skips the hit test, so a cancelled touch lying on a lug
    // nut does not work it.
    for (engine::Touch* touch : touches) releaseAllHeldBy(touch);
}

// In the tutorial only the task type of the current step may be used: at kPitTaskGas a jack is
// blocked, while at kPitTaskAny nothing is.
bool QRN_SingleInGame::tutorialBlocks(const QRN_PitTask* task) const {
    return bTutorial && tutorialStep != task->taskType && tutorialStep != kPitTaskAny;
}

void QRN_SingleInGame::checkIfObjectTouchedAtPoint(const engine::Vec2& point, bool ended,
                                                   engine::Touch* touch) {
    // The airgun controls sit over the objects and win every touch that begins on them,
    // shown or not (a hidden gun ignores the switch anyway).
    if (!ended) {
        if (loosenButton->boundingBox().containsPoint(point)) return switchAirgun(false);
        if (tightenButton->boundingBox().containsPoint(point)) return switchAirgun(true);
        if (lugGunSprite->boundingBox().containsPoint(point)) return switchAirgun(!bTightenMode);
    }

    QRN_SharedClass* shared = QRN_SharedClass::sharedInstance();
    // Index walk: the jobs below never add or remove objects, but they may run long chains.
    for (std::size_t i = 0; i < tasksArray.size(); ++i) {
        QRN_PitTask* task = tasksArray[i];
        bool gated = false;
        if (task->taskType == kPitTaskLugNut) {
            // A nut answers the start and the end of a touch alike, so a finger slid onto
            // it and lifted there works it too.
            if (shared->isDistanceBetweenPoint(point, task->getPosition(), kLugNutTouchRadius)) {
                if (tutorialBlocks(task)) {
                    gated = true;
                } else {
                    // Set even when the nut is already done, whereas the other objects count as
                    // touched only while their job is open.
                    bObjectTouched = true;
                    if (!task->isDone()) workLugNut(task);
                }
            }
        } else if (shared->getRect(task).containsPoint(point) && !task->isDone()) {
            if (tutorialBlocks(task)) {
                gated = true;
            } else {
                bObjectTouched = true;
                if (!ended) grabTask(task, touch);
            }
        }
        // Letting go depends on the finger, not on the place: an object whose finger lifts outside
        // its rectangle, or whose job is already done, is released as well.
        if (!gated && ended && task->activeTouch.get() == touch) releaseTask(task);
    }
}

// Ties the object to this finger, which is what moveTouchedObjectToPoint and releaseTask's callers
// look for, then does what its type needs at the moment of touching.
void QRN_SingleInGame::grabTask(QRN_PitTask* task, engine::Touch* touch) {
    task->activeTouch = touch;
    task->taskState = kTaskStateActive;
    task->bSelected = true;
    switch (task->taskType) {
        case kPitTaskGas:
            bGasInProgress = true;
            break;
        case kPitTaskJack:
            if (task->isVisible()) bJackInProgress = true;
            break;
        case kPitTaskNewTire:
            task->setOpacity(255);
            break;
        case kPitTaskDropJack:
            // This one acts on the touch itself and needs no drag. Hiding it afterwards makes the
            // visibility test fail on a later touch, so the drop is not started twice.
            if (task->isVisible()) {
                doDropJack();
                task->setVisible(false);
            }
            break;
        default:
            break;
    }
}

void QRN_SingleInGame::releaseTask(QRN_PitTask* task) {
    task->activeTouch.reset();
    task->bSelected = false;
    resetPositionOfTask(task);
}

// Checks the whole array instead of stopping at a match, because one finger may have grabbed
// several overlapping objects.
void QRN_SingleInGame::releaseAllHeldBy(engine::Touch* touch) {
    for (std::size_t i = 0; i < tasksArray.size(); ++i)
        if (tasksArray[i]->activeTouch.get() == touch) releaseTask(tasksArray[i]);
}

void QRN_SingleInGame::moveTouchedObjectToPoint(const engine::Vec2& previous,
                                                const engine::Vec2& current, engine::Touch* touch) {
    for (std::size_t i = 0; i < tasksArray.size(); ++i) {
        QRN_PitTask* task = tasksArray[i];
        // An object whose job gets done in the middle of a drag stops following here, although it
        // stays tied to the finger until the release.
        if (!task->bSelected || task->isDone() || task->activeTouch.get() != touch) continue;
        // The object follows the finger's movement, not its absolute position.
        const engine::Vec2 candidate = task->getPosition() + (current - previous);
        switch (task->taskType) {
            case kPitTaskGas:
                doMoveGasToPoint(task, candidate);
                break;
            case kPitTaskJack:
                doMoveJackToPoint(task, previous, current, candidate);
                break;
            case kPitTaskNewTire:
                doMoveNewTire(task, candidate);
                break;
            case kPitTaskWiper:
                doMoveWiperToPoint(task, candidate);
                break;
            default:
                break;
        }
    }
}
