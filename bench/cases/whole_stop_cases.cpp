#include <cstdio>
#include <cstdlib>
#include "game/single_in_game.h"
#include <vector>

#include "cases/cases.h"
#include "cases/report_helpers.h"
#include "harness/game_probe.h"
#include "harness/game_session.h"
#include "harness/moments.h"

namespace cases {

namespace {

using bench::Drawing;
using bench::GameSession;
namespace probe = bench::probe;

constexpr double kFrameTime = 1.0 / 60;
// More than the five-minute limit plus the countdown.
constexpr int kLongestStopFrames = 60 * 330;

struct StopRun {
    std::vector<double> frameSeconds;  // mainLoop (and finishing the software frame)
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
        run->frameSeconds.push_back(session.frame());
        run->botSeconds += session.lastBotSeconds();
        if (std::getenv("TRACE_STOP")) {
            auto* g = probe::game();
            std::fprintf(stderr, "T %zu %.1f q=%zu c=%zu fill=%d flip=%d drop=%d\n", run->frameSeconds.size(), run->frameSeconds.back()*1e6,
              drawing==Drawing::Software? session.sdlRenderer().lastFrameQuads(): session.nullRenderer().lastFrameQuads().size(),
              session.sdlRenderer().lastFrameDrawCalls(), g&&g->bFillGas, g&&g->bFlippedSide, g&&g->bDropJackPressed);
        }
    }
    session.setBotPlaying(false);
    session.draw(Drawing::Null);
    return true;
}

void reportSimulation(benchmark::State& state, const StopRun& run) {
    const bench::SampleSummary s = bench::summarize(run.frameSeconds);
    const double simulated = double(s.count) * kFrameTime;
    state.SetIterationTime(s.total);
    setCounter(state, "frames", double(s.count));
    setCounter(state, "simulated_s", simulated);
    setCounter(state, "wall_s", s.total);
    setCounter(state, "us_per_frame", s.mean * 1e6);
    setCounter(state, "sim_s_per_wall_s", simulated / s.total);
    if (run.botSeconds > 0)
        setCounter(state, "sim_s_per_wall_s_with_bot", simulated / (s.total + run.botSeconds));
    const double withWayIn = simulated + run.wayInFrames * kFrameTime;
    setCounter(state, "sim_s_per_wall_s_with_way_in", withWayIn / (s.total + run.wayInSeconds));
}

}  // namespace

void wholeStopSoftware(benchmark::State& state) {
    for (auto _ : state) {
        StopRun run;
        if (!playStop(Drawing::Software, true, &run)) {
            state.SkipWithError("the stop did not finish");
            break;
        }
        const bench::SampleSummary s = bench::summarize(run.frameSeconds);
        state.SetIterationTime(s.mean);
        reportMicroseconds(state, s);
        setCounter(state, "p99_over_median", s.p99 / s.median);
    }
}

void playedStopNull(benchmark::State& state) {
    for (auto _ : state) {
        StopRun run;
        if (!playStop(Drawing::Null, true, &run)) {
            state.SkipWithError("the stop did not finish");
            break;
        }
        reportSimulation(state, run);
    }
}

void timeLimitStopNull(benchmark::State& state) {
    for (auto _ : state) {
        StopRun run;
        if (!playStop(Drawing::Null, false, &run)) {
            state.SkipWithError("the stop did not finish");
            break;
        }
        reportSimulation(state, run);
    }
}

}  // namespace cases
