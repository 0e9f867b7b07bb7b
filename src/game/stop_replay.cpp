// Every stop is recorded as the layer receives it; a watched replay plays its touches into the
// same handlers, at the same steps, so it unfolds exactly as it was played.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "game/pictures.h"
#include "game/single_in_game.h"
#include "menus/records_screen.h"
#include "replay/replay_shelf.h"
#include "state/shared_class.h"

namespace {
// The layer whose replay the director's step-start hook plays, if any.
QRN_SingleInGame* hookOwner = nullptr;
const char* const kFingerMarkerImage = "imFingerMarker.png";

std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ull;
    // Reading the bytes as unsigned keeps values above 127 from being sign-extended into the high
    // bits. The multiplication wraps at 64 bits, which is well defined for unsigned numbers.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}
}  // namespace

engine::Scene* QRN_SingleInGame::watchScene(const pitcrew::Replay& replay) {
    QRN_SharedClass* shared = QRN_SharedClass::sharedInstance();
    // Both flags are set before the scene is built, because initUI reads isTutorial and sceneWith
    // reads isMultiplayer. They keep these values after the call.
    shared->isTutorial = replay.gameType == kPitGameTutorial;
    shared->isMultiplayer = false;
    engine::Scene* scene = QRN_SingleInGame::scene(ePitGameType(replay.gameType));
    if (auto* layer = dynamic_cast<QRN_SingleInGame*>(scene->getChildByTag(kLayerTag)))
        layer->startWatching(replay);
    return scene;
}

void QRN_SingleInGame::startWatching(const pitcrew::Replay& replay) {
    // Drops the recorder that sceneWith has already started, so that watching does not record a
    // new replay.
    replayRecorder = pitcrew::ReplayRecorder();
    replayPlayer = std::make_unique<pitcrew::ReplayPlayer>(replay);
    // The director is given one hook at a time. Noting its owner lets a layer that is destroyed
    // late leave a newer layer's hook alone.
    hookOwner = this;
    engine::Director::instance().setStepStartHook([this] {
        if (!replayPlayer || engine::Director::instance().isPaused()) return;
        replayPlayer->deliverDue(*this);
        showFingerMarkers();
    });
    fingerMarkers = engine::Node::create();
    addChild(fingerMarkers, kFingerMarkersZ);
}

void QRN_SingleInGame::showFingerMarkers() {
    const std::vector<engine::Vec2> fingers = replayPlayer->fingersDown();
    const auto& markers = fingerMarkers->getChildren();
    // Markers are added when needed and later hidden, not removed: after two fingers, a step with
    // one finger hides the second marker. The loop ends because the list is a live reference that
    // grows with each addChild; a picture that fails to load leaves at once.
    while (markers.size() < fingers.size()) {
        engine::Sprite* marker = pitcrew::spriteFromFile(kFingerMarkerImage);
        if (!marker) return;
        fingerMarkers->addChild(marker);
    }
    for (std::size_t i = 0; i < markers.size(); ++i) {
        markers[i]->setVisible(i < fingers.size());
        if (i < fingers.size()) markers[i]->setPosition(fingers[i]);
    }
}

void QRN_SingleInGame::stopWatching() {
    if (hookOwner != this) return;
    hookOwner = nullptr;
    engine::Director::instance().setStepStartHook(nullptr);
}

bool QRN_SingleInGame::takesPlayedTouches() const {
    return isRunning() && isTouchEnabled();
}

void QRN_SingleInGame::playTouches(char kind, const engine::TouchSet& set) {
    switch (kind) {
        case 'b':
            return ccTouchesBegan(set);
        case 'm':
            return ccTouchesMoved(set);
        case 'e':
            return ccTouchesEnded(set);
        // Kind 'c', like any other letter, counts as a cancelled touch.
        default:
            return releaseCancelledTouches(set);
    }
}

void QRN_SingleInGame::recordTouches(char kind, const engine::TouchSet& touches) {
    if (replayPlayer) return watchTouches(kind, touches);
    // Recorded before it is played: the touch may end the stop, and finishReplay would then close
    // the recording without it.
    replayRecorder.touches(kind, touches, stepsRun);
    playTouches(kind, touches);
}

void QRN_SingleInGame::watchTouches(char kind, const engine::TouchSet& touches) {
    // Only the exit button answers the player while a replay plays: a tap that begins and
    // ends on it goes back to the records screen.
    for (engine::Touch* touch : touches) {
        const bool onExit = exitButton->boundingBox().containsPoint(touch->getLocation());
        // Each new finger overwrites the flag, so the latest one down decides whether a release on
        // the button counts as a tap.
        if (kind == 'b') bWatchExitPressed = onExit;
        if (kind == 'c') bWatchExitPressed = false;
        if (kind == 'e' && bWatchExitPressed && onExit) {
            engine::log("replay: watching left");
            stopWatching();
            unscheduleAllCallbacks();
            stopAllActions();
            setTouchEnabled(false);
            engine::Director::instance().replaceScene(QRN_RecordsOrvek::scene());
            return;
        }
    }
}

void QRN_SingleInGame::noteJobDone(const char* job) {
    replayRecorder.split(job, stepsRun);
}

void QRN_SingleInGame::finishReplay() {
    // The first call wins, so stepsAtEnd and the saved times cannot be overwritten by a later one.
    if (bReplayFinished) return;
    bReplayFinished = true;
    stepsAtEnd = stepsRun;
    stopWatching();
    // The finished flag is set and the hook released before this check, so a watched stop also
    // reports its end though nothing is saved.
    if (!replayRecorder.isRecording()) return;
    // Filled by position, so the order must match the fields of ReplayTimes. A timer that was
    // never started goes in as -1, as the job timers of a tutorial do.
    const pitcrew::ReplayTimes times = {totalTime, firstSideTime, secondSideTime, lugTime,
                                        jackTime,  gasTime,       reactionTime};
    pitcrew::setLastReplay(replayRecorder.finish(times, stepsRun));
}

std::string QRN_SingleInGame::stateHash() const {
    nlohmann::json state;
    describeState(state);
    // Sixteen hex digits and the terminating zero. Small hashes are padded with zeros, so the text
    // has the same length for each state.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx",
                  static_cast<unsigned long long>(fnv1a(state["game"].dump())));
    return text;
}
