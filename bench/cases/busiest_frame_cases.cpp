#include <memory>
#include <vector>

#include "baseline/plain_sdl_drawer.h"
#include "cases/cases.h"
#include "cases/report_helpers.h"
#include "engine/director.h"
#include "harness/game_probe.h"
#include "harness/game_session.h"
#include "harness/moments.h"
#include "harness/quad_capture.h"
#include "harness/software_target.h"
#include "harness/stopwatch.h"

namespace cases {

namespace {

using bench::Drawing;
using bench::GameSession;

// The busiest stretch of a stop: the first side with every object out while the first fill
// flows (five seconds). Every stop the bot plays is the same, frame for frame, so the same
// stretch of several stops gives many samples of the same frames.
constexpr int kStops = 4;
constexpr int kWindowFrames = 240;

// The null renderer's stretch, kept for the plain SDL program to draw.
std::unique_ptr<bench::QuadCapture> capture;

struct WindowStats {
    std::vector<double> seconds;
    std::size_t minQuads = ~std::size_t(0), maxQuads = 0;
    std::size_t maxDrawCalls = 0, maxTextureChanges = 0;
};

// Plays to the stretch of each of the next stops and times its frames drawn by `drawing`.
// The frame before the timed ones is drawn the same way but not timed: it uploads the stop's
// textures to the device, which the stop's first frame does in a real run.
bool timeWindows(Drawing drawing, WindowStats* stats, bool keepQuads) {
    GameSession& session = GameSession::instance();
    engine::Director& director = engine::Director::instance();
    for (int stop = 0; stop < kStops; ++stop) {
        session.draw(Drawing::Null);
        session.setBotPlaying(true);
        if (!bench::moments::nextStopFuelFlowing()) return false;
        session.setBotPlaying(false);
        session.draw(drawing);
        session.frame();
        for (int i = 0; i < kWindowFrames; ++i) {
            stats->seconds.push_back(session.frame());
            if (!bench::probe::fuelFlowing()) return false;
            std::size_t quads = 0;
            if (drawing == Drawing::Null) {
                const auto& frameQuads = session.nullRenderer().lastFrameQuads();
                quads = frameQuads.size();
                stats->maxTextureChanges =
                    std::max(stats->maxTextureChanges, session.nullRenderer().lastFrameBatches());
                if (keepQuads && stop == 0) capture->addFrame(frameQuads, director.getViewport());
            } else {
                quads = session.sdlRenderer().lastFrameQuads();
                stats->maxDrawCalls =
                    std::max(stats->maxDrawCalls, session.sdlRenderer().lastFrameDrawCalls());
            }
            stats->minQuads = std::min(stats->minQuads, quads);
            stats->maxQuads = std::max(stats->maxQuads, quads);
        }
    }
    session.draw(Drawing::Null);
    session.setBotPlaying(true);
    return true;
}

void reportWindow(benchmark::State& state, const WindowStats& stats) {
    reportMicroseconds(state, bench::summarize(stats.seconds));
    setCounter(state, "min_quads", double(stats.minQuads));
    setCounter(state, "max_quads", double(stats.maxQuads));
    if (stats.maxDrawCalls) setCounter(state, "max_draw_calls", double(stats.maxDrawCalls));
    if (stats.maxTextureChanges)
        setCounter(state, "max_texture_changes", double(stats.maxTextureChanges));
}

template <typename Run>
void windowCase(benchmark::State& state, Run run) {
    for (auto _ : state) {
        WindowStats stats;
        if (!run(&stats)) {
            state.SkipWithError("the busiest stretch never came or ended early");
            break;
        }
        bench::SampleSummary s = bench::summarize(stats.seconds);
        state.SetIterationTime(s.mean);
        reportWindow(state, stats);
    }
}

}  // namespace

void busiestEngineSoftware(benchmark::State& state) {
    windowCase(state, [](WindowStats* s) { return timeWindows(Drawing::Software, s, false); });
}

void busiestEngineNull(benchmark::State& state) {
    capture = std::make_unique<bench::QuadCapture>();
    windowCase(state, [](WindowStats* s) { return timeWindows(Drawing::Null, s, true); });
}

void busiestPlainSdl(benchmark::State& state) {
    windowCase(state, [](WindowStats* stats) {
        if (!capture || capture->recording().frames.empty()) return false;
        const baseline::PlainRecording& recording = capture->recording();
        bench::SoftwareTarget target;
        baseline::PlainSdlDrawer drawer(target.renderer(), recording.textures);
        if (!target.ok() || !drawer.ok()) return false;
        // The same number of samples as the engine's: each stop's stretch is the same frames.
        for (int pass = 0; pass < kStops; ++pass) {
            for (const baseline::PlainFrame& frame : recording.frames) {
                bench::Stopwatch watch;
                drawer.draw(frame);
                target.finishFrame();
                stats->seconds.push_back(watch.seconds());
                stats->minQuads = std::min(stats->minQuads, frame.quads);
                stats->maxQuads = std::max(stats->maxQuads, frame.quads);
                stats->maxDrawCalls = std::max(stats->maxDrawCalls, frame.batches.size());
            }
        }
        return true;
    });
}

}  // namespace cases
