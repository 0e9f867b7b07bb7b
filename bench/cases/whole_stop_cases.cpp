#include <algorithm>
#include <utility>
#include <vector>

#include "cases/cases.h"
#include "cases/report_helpers.h"
#include "engine/backend/fixed_step.h"
#include "game/single_in_game.h"
#include "harness/game_probe.h"
#include "harness/game_session.h"
#include "harness/moments.h"

namespace cases {

namespace {

using bench::Drawing;
using bench::GameSession;
namespace probe = bench::probe;

constexpr double kFrameTime = 1.0 / engine::kFixedFramesPerSecond;
// More than the five-minute limit plus the countdown.
constexpr int kLongestStopFrames = 60 * 330;

// What a stop's frame draws: the frames of a stop are not alike.
enum class StopPhase {
    BeforeStart,  // the car's drive-in and the countdown: the car and the wall
    Work,         // the crew at work: every object out, the gauge, the timer
    GlowFading,   // the work while the windshield's glow fades (drawn at alpha below 255)
};
constexpr const char* kGlowPicture = "SD_WindShieldCleanGlowing.png";

StopPhase phaseOf(const QRN_SingleInGame& game) {
    if (!game.bPitStarted) return StopPhase::BeforeStart;
    const engine::Sprite* glow = game.windshieldDirt;
    if (glow && glow->isVisible() && glow->getOpacity() > 0 && glow->getOpacity() < 255 &&
        glow->getPictureName() == kGlowPicture)
        return StopPhase::GlowFading;
    return StopPhase::Work;
}

struct StopRun {
    std::vector<double> frameSeconds;  // mainLoop (and finishing the software frame)
    std::vector<StopPhase> phases;     // what each of those frames drew
    double botSeconds = 0;             // the bot's state dumps and decisions in the stop
    double wayInSeconds = 0;           // frames from the press to the stop's first frame
    int wayInFrames = 0;
};

// Plays the next stop up to its results, drawn by `drawing`, the bot playing the stop or
// not. The way in (the menu or results press, the loading screen, the frame that builds the
// stop and its first frame, which uploads the textures) is counted apart; the stop runs from
// its second frame up to and including the frame that brings the results.
bool playStop(Drawing drawing, bool botPlays, StopRun* run) {
    GameSession& session = GameSession::instance();
    session.draw(Drawing::Null);
    session.setBotPlaying(true);
    if (probe::game() && !session.runUntil([] { return probe::game() == nullptr; }, 60 * 60))
        return false;
    session.draw(drawing);
    while (!probe::game()) {
        if (++run->wayInFrames > 60 * 60) return false;
        run->wayInSeconds += session.frame();
    }
    session.setBotPlaying(botPlays);
    while (!probe::resultsShown()) {
        if (int(run->frameSeconds.size()) > kLongestStopFrames) return false;
        // The phase the frame about to run draws (a frame shows the state it leaves).
        run->frameSeconds.push_back(session.frame());
        if (const QRN_SingleInGame* game = probe::game())
            run->phases.push_back(phaseOf(*game));
        else
            run->phases.push_back(StopPhase::Work);
        run->botSeconds += session.lastBotSeconds();
    }
    session.setBotPlaying(false);
    session.draw(Drawing::Null);
    return true;
}

double speedOf(const StopRun& run) {
    const bench::SampleSummary s = bench::summarize(run.frameSeconds);
    return s.total > 0 ? double(s.count) * kFrameTime / s.total : 0;
}

// The figures of the stop with the median speed, and the spread of the speeds.
void reportSimulation(benchmark::State& state, std::vector<StopRun> runs) {
    std::sort(runs.begin(), runs.end(),
              [](const StopRun& a, const StopRun& b) { return speedOf(a) < speedOf(b); });
    const StopRun& run = runs[runs.size() / 2];
    const bench::SampleSummary s = bench::summarize(run.frameSeconds);
    const double simulated = double(s.count) * kFrameTime;
    setCounter(state, "stops", double(runs.size()));
    setCounter(state, "frames", double(s.count));
    setCounter(state, "simulated_s", simulated);
    setCounter(state, "wall_s", s.total);
    setCounter(state, "us_per_frame", s.mean * 1e6);
    setCounter(state, "sim_s_per_wall_s", speedOf(run));
    setCounter(state, "slowest_stop_sim_s_per_wall_s", speedOf(runs.front()));
    setCounter(state, "fastest_stop_sim_s_per_wall_s", speedOf(runs.back()));
    setCounter(state, "median_frame_us", s.median * 1e6);
    setCounter(state, "max_frame_us", s.max * 1e6);
    // Frames over a millisecond: the ones that load something.
    double slow = 0;
    int slowFrames = 0;
    for (double f : run.frameSeconds) {
        if (f <= 1e-3) continue;
        slow += f;
        ++slowFrames;
    }
    setCounter(state, "slow_frames", slowFrames);
    setCounter(state, "slow_frames_wall_share", s.total > 0 ? slow / s.total : 0.0);
    if (run.botSeconds > 0)
        setCounter(state, "sim_s_per_wall_s_with_bot", simulated / (s.total + run.botSeconds));
    const double withWayIn = simulated + run.wayInFrames * kFrameTime;
    setCounter(state, "sim_s_per_wall_s_with_way_in", withWayIn / (s.total + run.wayInSeconds));
}

// One stop an iteration.
void simulationCase(benchmark::State& state, bool botPlays) {
    std::vector<StopRun> runs;
    for (auto _ : state) {
        StopRun run;
        if (!playStop(Drawing::Null, botPlays, &run)) {
            state.SkipWithError("the stop did not finish");
            return;
        }
        state.SetIterationTime(bench::summarize(run.frameSeconds).total);
        runs.push_back(std::move(run));
    }
    if (!runs.empty()) reportSimulation(state, std::move(runs));
}

}  // namespace

// One stop an iteration; the frames of all of them pooled.
void wholeStopSoftware(benchmark::State& state) {
    std::vector<double> frames, beforeStart, work, glowFading;
    for (auto _ : state) {
        StopRun run;
        if (!playStop(Drawing::Software, true, &run)) {
            state.SkipWithError("the stop did not finish");
            return;
        }
        state.SetIterationTime(bench::summarize(run.frameSeconds).mean);
        frames.insert(frames.end(), run.frameSeconds.begin(), run.frameSeconds.end());
        for (std::size_t i = 0; i < run.frameSeconds.size(); ++i) {
            const StopPhase phase = run.phases[i];
            (phase == StopPhase::BeforeStart ? beforeStart
             : phase == StopPhase::Work      ? work
                                             : glowFading)
                .push_back(run.frameSeconds[i]);
        }
    }
    const bench::SampleSummary s = bench::summarize(frames);
    reportMicroseconds(state, s);
    reportMicroseconds(state, bench::summarize(beforeStart), "before_start_");
    reportMicroseconds(state, bench::summarize(work), "work_");
    reportMicroseconds(state, bench::summarize(glowFading), "glow_fading_");
    setCounter(state, "p99_over_median", s.median > 0 ? s.p99 / s.median : 0.0);
}

void playedStopNull(benchmark::State& state) {
    simulationCase(state, true);
}

void timeLimitStopNull(benchmark::State& state) {
    simulationCase(state, false);
}

}  // namespace cases
