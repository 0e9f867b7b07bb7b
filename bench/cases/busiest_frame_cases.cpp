#include <algorithm>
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
// stretch of several stops gives many samples of the same frames: the null renderer's run
// records them, and the engine's frames on SDL then alternate with the plain program drawing
// the recorded frame of the same index, so both see the same machine at the same moment.
constexpr int kStops = 4;
constexpr int kWindowFrames = 240;

std::unique_ptr<bench::QuadCapture> capture;

struct WindowStats {
    std::vector<double> seconds;
    std::size_t minQuads = ~std::size_t(0), maxQuads = 0;
    std::size_t maxDrawCalls = 0, maxTextureChanges = 0;
    void countQuads(std::size_t quads) {
        minQuads = std::min(minQuads, quads);
        maxQuads = std::max(maxQuads, quads);
    }
};

WindowStats plainStats;

// The plain program: its own software picture, the recorded textures uploaded up front.
struct PlainProgram {
    bench::SoftwareTarget target;
    baseline::PlainSdlDrawer drawer;
    explicit PlainProgram(const baseline::PlainRecording& recording)
        : drawer(target.renderer(), recording.textures) {}
    bool ok() const { return target.ok() && drawer.ok(); }
};

void timePlainFrame(PlainProgram& plain, const baseline::PlainFrame& frame) {
    bench::Stopwatch watch;
    plain.drawer.draw(frame);
    plain.target.finishFrame();
    plainStats.seconds.push_back(watch.seconds());
    plainStats.countQuads(frame.quads);
    plainStats.maxDrawCalls = std::max(plainStats.maxDrawCalls, frame.batches.size());
}

// Plays to the stretch of each of the next stops and times its frames drawn by `drawing`.
// The frame before the timed ones is drawn the same way but not timed: it uploads the stop's
// textures to the device, which the stop's first frame does in a real run.
bool timeWindows(Drawing drawing, WindowStats* stats, PlainProgram* plain) {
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
            if (drawing == Drawing::Null) {
                const auto& quads = session.nullRenderer().lastFrameQuads();
                stats->countQuads(quads.size());
                stats->maxTextureChanges =
                    std::max(stats->maxTextureChanges, session.nullRenderer().lastFrameBatches());
                if (stop == 0) capture->addFrame(quads, director.getViewport());
            } else {
                stats->countQuads(session.sdlRenderer().lastFrameQuads());
                stats->maxDrawCalls =
                    std::max(stats->maxDrawCalls, session.sdlRenderer().lastFrameDrawCalls());
            }
            if (plain) timePlainFrame(*plain, capture->recording().frames[std::size_t(i)]);
        }
    }
    session.draw(Drawing::Null);
    session.setBotPlaying(true);
    return true;
}

void report(benchmark::State& state, const WindowStats& stats) {
    const bench::SampleSummary s = bench::summarize(stats.seconds);
    state.SetIterationTime(s.mean);
    reportMicroseconds(state, s);
    setCounter(state, "min_quads", double(stats.minQuads));
    setCounter(state, "max_quads", double(stats.maxQuads));
    if (stats.maxDrawCalls) setCounter(state, "max_draw_calls", double(stats.maxDrawCalls));
    if (stats.maxTextureChanges)
        setCounter(state, "max_texture_changes", double(stats.maxTextureChanges));
}

}  // namespace

void busiestEngineNull(benchmark::State& state) {
    for (auto _ : state) {
        capture = std::make_unique<bench::QuadCapture>();
        WindowStats stats;
        if (!timeWindows(Drawing::Null, &stats, nullptr)) {
            state.SkipWithError("the busiest stretch never came or ended early");
            break;
        }
        report(state, stats);
    }
}

void busiestEngineSoftware(benchmark::State& state) {
    for (auto _ : state) {
        plainStats = WindowStats();
        if (!capture || int(capture->recording().frames.size()) != kWindowFrames) {
            state.SkipWithError("the null renderer's run recorded no frames");
            break;
        }
        PlainProgram plain(capture->recording());
        WindowStats stats;
        if (!plain.ok() || !timeWindows(Drawing::Software, &stats, &plain)) {
            state.SkipWithError("the busiest stretch never came or ended early");
            plainStats = WindowStats();
            break;
        }
        report(state, stats);
    }
}

void busiestPlainSdl(benchmark::State& state) {
    for (auto _ : state) {
        if (plainStats.seconds.empty()) {
            state.SkipWithError("the plain program ran only beside the engine's run");
            break;
        }
        report(state, plainStats);
    }
}

}  // namespace cases
