#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "baseline/competent_drawer.h"
#include "cases/cases.h"
#include "cases/report_helpers.h"
#include "harness/game_probe.h"
#include "harness/game_session.h"
#include "harness/moments.h"
#include "harness/pixel_compare.h"
#include "harness/scene_snapshot.h"
#include "harness/software_target.h"
#include "harness/stopwatch.h"

namespace cases {

namespace {

using bench::Drawing;
using bench::GameSession;

// The busiest stretch of a stop: the first side with every object out while the first fill
// flows (four seconds), in several stops. After each engine frame the competent program
// draws the same scene (read from the scene's nodes: pictures and where they are) into a
// screen of its own, so both see the same machine at the same moment, and the two screens
// are compared pixel for pixel.
constexpr int kStops = 4;
constexpr int kWindowFrames = 240;
// The frame of the first stretch saved as pictures for a look (PITCREW_BENCH_SHOTS=DIR).
constexpr int kShotFrame = 100;

void saveShots(SDL_Surface& engine, SDL_Surface& competent) {
    const char* dir = std::getenv("PITCREW_BENCH_SHOTS");
    if (!dir || !*dir) return;
    IMG_SavePNG(&engine, (std::string(dir) + "/busiest-engine.png").c_str());
    IMG_SavePNG(&competent, (std::string(dir) + "/busiest-competent.png").c_str());
}

struct WindowStats {
    std::vector<double> seconds;
    std::size_t minQuads = ~std::size_t(0), maxQuads = 0;
    std::size_t maxDrawCalls = 0, maxTextureChanges = 0;
    void countQuads(std::size_t quads) {
        minQuads = std::min(minQuads, quads);
        maxQuads = std::max(maxQuads, quads);
    }
};

// What the competent program's run left for its own report.
struct CompetentRun {
    std::vector<double> seconds;
    std::vector<double> ratios;  // engine ÷ competent, frame by frame
    std::size_t frames = 0, framesDiffering = 0, maxDifferingPixels = 0, placements = 0;
    int unnamed = 0;
    bool ran = false;
};
CompetentRun competentRun;

struct CompetentProgram {
    bench::SoftwareTarget target;
    baseline::CompetentDrawer drawer;
    CompetentProgram() : drawer(target.renderer(), target.format()) {}
};

// Plays to the stretch of each of the next stops and times its frames drawn by `drawing`.
// The frame before the timed ones is drawn the same way but not timed: it uploads the stop's
// textures to the device, which the stop's first frame does in a real run.
bool timeWindows(Drawing drawing, WindowStats* stats, CompetentProgram* competent) {
    GameSession& session = GameSession::instance();
    for (int stop = 0; stop < kStops; ++stop) {
        session.draw(Drawing::Null);
        session.setBotPlaying(true);
        if (!bench::moments::nextStopFuelFlowing()) return false;
        session.setBotPlaying(false);
        session.draw(drawing);
        session.frame();
        if (competent) {
            baseline::SceneFrame scene = bench::snapshotScene();
            competent->drawer.prepare(scene);
            competent->drawer.draw(scene);
        }
        for (int i = 0; i < kWindowFrames; ++i) {
            const double engineSeconds = session.frame();
            stats->seconds.push_back(engineSeconds);
            if (!bench::probe::fuelFlowing()) return false;
            if (drawing == Drawing::Null) {
                stats->countQuads(session.nullRenderer().lastFrameQuads().size());
                stats->maxTextureChanges =
                    std::max(stats->maxTextureChanges, session.nullRenderer().lastFrameBatches());
                continue;
            }
            stats->countQuads(session.sdlRenderer().lastFrameQuads());
            stats->maxDrawCalls =
                std::max(stats->maxDrawCalls, session.sdlRenderer().lastFrameDrawCalls());
            if (!competent) continue;

            baseline::SceneFrame scene = bench::snapshotScene(&competentRun.unnamed);
            if (!competent->drawer.prepare(scene)) return false;
            bench::Stopwatch watch;
            competent->drawer.draw(scene);
            competent->target.finishFrame();
            const double seconds = watch.seconds();
            competentRun.seconds.push_back(seconds);
            competentRun.ratios.push_back(seconds > 0 ? engineSeconds / seconds : 0);
            competentRun.placements = std::max(competentRun.placements, scene.placements.size());
            const std::size_t differing = bench::differingPixels(
                *session.softwareTarget().surface(), *competent->target.surface());
            ++competentRun.frames;
            if (stop == 0 && i == kShotFrame)
                saveShots(*session.softwareTarget().surface(), *competent->target.surface());
            if (differing) ++competentRun.framesDiffering;
            competentRun.maxDifferingPixels = std::max(competentRun.maxDifferingPixels, differing);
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
        competentRun = CompetentRun();
        auto competent = std::make_unique<CompetentProgram>();
        WindowStats stats;
        if (!competent->target.ok() || !timeWindows(Drawing::Software, &stats, competent.get())) {
            state.SkipWithError("the busiest stretch never came or ended early");
            competentRun = CompetentRun();
            break;
        }
        competentRun.ran = true;
        report(state, stats);
    }
}

void busiestCompetentSdl(benchmark::State& state) {
    for (auto _ : state) {
        if (!competentRun.ran) {
            state.SkipWithError("the competent program ran only beside the engine's run");
            break;
        }
        const bench::SampleSummary s = bench::summarize(competentRun.seconds);
        state.SetIterationTime(s.mean);
        reportMicroseconds(state, s);
        const bench::SampleSummary r = bench::summarize(competentRun.ratios);
        setCounter(state, "ratio_min", r.min);
        setCounter(state, "ratio_p5", r.p5);
        setCounter(state, "ratio_median", r.median);
        setCounter(state, "ratio_p95", r.p95);
        setCounter(state, "ratio_max", r.max);
        setCounter(state, "frames_compared", double(competentRun.frames));
        setCounter(state, "frames_differing", double(competentRun.framesDiffering));
        setCounter(state, "max_differing_pixels", double(competentRun.maxDifferingPixels));
        setCounter(state, "max_placements", double(competentRun.placements));
        setCounter(state, "unnamed_pictures", double(competentRun.unnamed));
    }
}

}  // namespace cases
