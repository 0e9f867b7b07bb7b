/*
 * Plays a recorded replay again without a display and compares the outcome with what the replay
 * claims. verifyReplay turns away unreadable text and, unless told otherwise, other builds before
 * it touches the engine. Then a FreshGame resets the shared engine and game state, and the
 * director's loop is stepped by a fixed frame time until the stop finishes, is no longer the
 * running one or takes too many steps.
 */
#include "replay_verifier.h"

#include <cstring>

#include "engine/audio.h"
#include "engine/backend/fixed_step.h"
#include "engine/backend/fresh_state.h"
#include "engine/backend/null_renderer.h"
#include "engine/backend/recording_audio.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "game/single_in_game.h"
#include "state/shared_class.h"

namespace pitcrew {

namespace {
constexpr float kDesignW = 960, kDesignH = 640;
// A stop ends within 300 s of clock plus the car's entry and exit; past this it never will.
constexpr std::uint32_t kStepsBeyondTheLast = 60 * 20;

// The engine and the game as a fresh process has them, the settings in memory only (a check
// writes no records and keeps no replay), the log silenced.
class FreshGame {
  public:
    // The sinks are swapped before the reset so that whatever it logs is dropped too; the old ones
    // are kept for the destructor.
    explicit FreshGame(const std::string& assetDir) {
        oldLog_ = engine::setLogSink([](const std::string&) {});
        oldTrace_ = engine::setTraceSink([](const std::string&) {});
        reset();
        engine::FileUtils::instance().setAssetRoot(assetDir);
        engine::Settings::instance().open("");
        engine::Audio::setInstance(std::make_unique<engine::RecordingAudio>());
        engine::Director& director = engine::Director::instance();
        director.setFrameSize(kDesignW, kDesignH);
        director.setDesignResolution(kDesignW, kDesignH);
        director.setAnimationInterval(engine::kFixedFrameTime);
        // The director gets a plain pointer to this member, so the FreshGame must outlive the
        // frames run with it.
        director.setRenderer(&renderer_);
    }
    // Resets while renderer_ still exists and the log is still silent, then puts the caller's
    // sinks back.
    ~FreshGame() {
        reset();
        engine::setLogSink(oldLog_);
        engine::setTraceSink(oldTrace_);
    }
    FreshGame(const FreshGame&) = delete;
    FreshGame& operator=(const FreshGame&) = delete;

  private:
    static void reset() {
        engine::resetEngineState();
        QRN_SharedClass::sharedInstance()->resetForTests();
    }
    engine::NullRenderer renderer_;
    engine::LogSink oldLog_, oldTrace_;
};

// Null when no scene runs, when it has no child with this tag, or when that child is of another
// type.
QRN_SingleInGame* runningStop() {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    return scene
               ? dynamic_cast<QRN_SingleInGame*>(scene->getChildByTag(QRN_SingleInGame::kLayerTag))
               : nullptr;
}

// Nine significant digits tell any two different floats apart: 0.1f prints as 0.100000001, so a
// difference in the last bit shows in the message.
std::string timeText(float t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(t));
    return text;
}
}  // namespace

VerifyResult verifyReplay(const std::string& replayText, const VerifyOptions& options) {
    VerifyResult result;
    std::string error;
    if (!parseReplay(replayText, &result.replay, &error)) {
        result.verdict = VerifyResult::Verdict::Unreadable;
        result.message = "not a replay: " + error;
        return result;
    }
    const Replay& replay = result.replay;
    if (replay.buildId != replayBuildId() && !options.anyBuild) {
        result.verdict = VerifyResult::Verdict::OtherBuild;
        result.message = "recorded by build " + replay.buildId + ", this is build " +
                         replayBuildId() + ": its rules may differ, so it is not checked";
        return result;
    }

    // Declared before `held`, so that on an early return the layer is let go before the destructor
    // resets the engine.
    FreshGame game(options.assetDir);
    engine::Director& director = engine::Director::instance();
    director.runWithScene(QRN_SingleInGame::watchScene(replay));
    director.mainLoop(engine::kFixedFrameTime);
    QRN_SingleInGame* stop = runningStop();
    // With 6000 recorded steps the limit is 7200, and the loop below gives up once stepsRun is
    // past that.
    const std::uint32_t most = replay.steps + kStepsBeyondTheLast;
    // The layer is retained while we look at it: a replay may leave the stop (its exit).
    engine::RefPtr<QRN_SingleInGame> held(stop);
    while (stop && !stop->isReplayFinished() && stop->stepsRun <= most && runningStop() == stop)
        director.mainLoop(engine::kFixedFrameTime);
    if (!stop || !stop->isReplayFinished()) {
        result.verdict = VerifyResult::Verdict::Unfinished;
        result.message = "the replay's touches do not end the stop";
        return result;
    }
    // Must keep the order of the recorded times, as the two arrays are compared position by
    // position; the total comes first and is the one the message prints.
    result.computed = {stop->totalTime, stop->firstSideTime, stop->secondSideTime, stop->lugTime,
                       stop->jackTime,  stop->gasTime,       stop->reactionTime};
    result.computedSteps = stop->stepsAtEnd;
    result.stateHash = stop->stateHash();
    held = nullptr;
    // Bit for bit: the same touches at the same steps give the same floats.
    const bool same = std::memcmp(result.computed.data(), replay.times.data(),
                                  sizeof(float) * result.computed.size()) == 0 &&
                      result.computedSteps == replay.steps;
    // The comparison is of bytes, so 0.0 against -0.0 counts as Different, and so do equal times
    // reached in another number of steps.
    result.verdict = same ? VerifyResult::Verdict::Equal : VerifyResult::Verdict::Different;
    result.message = "computed " + timeText(result.computed[0]) + " s in " +
                     std::to_string(result.computedSteps) + " steps, recorded " +
                     timeText(replay.times[0]) + " s in " + std::to_string(replay.steps) + " steps";
    return result;
}

}  // namespace pitcrew
