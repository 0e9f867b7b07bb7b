// The benchmarks of the game and its engine, in the order they must run: they share one
// game, which starts once and is played on from one measurement to the next.

#include <benchmark/benchmark.h>
#include <sched.h>

#include <string>

#include "cases/cases.h"
#include "engine/backend/sdl_resources.h"

namespace {

void add(const char* name, void (*fn)(benchmark::State&), int iterations = 1) {
    benchmark::RegisterBenchmark(name, fn)
        ->Iterations(iterations)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

// A fresh process per run is what a player gets: a handful is enough for a median.
constexpr int kSpawns = 12;
constexpr int kWindowStarts = 20;
// Whole stops: each is a few seconds of frames drawn by SDL, or a fraction of a second on the
// null renderer; the simulation figures are the median stop's.
constexpr int kWholeStops = 2;
constexpr int kPlayedStops = 5;
constexpr int kTimeLimitStops = 3;
// Stops played in a window, about half a minute each: a busy machine shows from one to the next.
constexpr int kWindowStops = 3;
// Whole stops drawn in software, from the press that leaves the screen before to the results.
constexpr int kStallStops = 3;
// Replays recorded and verified: the bot's stops, then the last two with fingers that miss.
constexpr int kReplayStops = 8;

}  // namespace

int main(int argc, char** argv) {
    engine::installSdlResourceHooks();
    add("startup/spawn_headless_frames_1", cases::spawnHeadlessOneFrame, kSpawns);
    add("startup/window_first_frame", cases::windowFirstFrame, kWindowStarts);
    add("startup/host_asset_check", cases::hostAssetCheck);
    add("startup/boot_to_first_splash_frame", cases::bootToFirstSplashFrame);
    add("screen/splash", cases::screenSplash);
    add("screen/menu", cases::screenMenu);
    add("screen/loading", cases::screenLoading);
    add("scene_change/loading_to_game_first_frame", cases::loadingToGameFirstFrame);
    add("screen/game_first_side", cases::screenFirstSide);
    add("screen/before_flip", cases::screenBeforeFlip);
    add("screen/after_flip", cases::screenAfterFlip);
    add("screen/game_second_side", cases::screenSecondSide);
    add("screen/results", cases::screenResults);
    add("busiest_frame/engine_null_renderer", cases::busiestEngineNull);
    add("busiest_frame/engine_sdl_software", cases::busiestEngineSoftware);
    add("busiest_frame/competent_sdl", cases::busiestCompetentSdl);
    add("whole_stop/engine_sdl_software", cases::wholeStopSoftware, kWholeStops);
    add("simulation/played_stop_null", cases::playedStopNull, kPlayedStops);
    add("scene_change/quit_to_menu_first_frame", cases::quitToMenuFirstFrame);
    add("screen/menu_after_quit", cases::screenMenuAfterQuit);
    add("stalls/menu_after_visits", cases::menuAfterVisits);
    add("stalls/played_stop_software", cases::playedStopStalls, kStallStops);
    add("simulation/time_limit_stop_null", cases::timeLimitStopNull, kTimeLimitStops);
    add("replay/verify_in_child_process", cases::replayVerifiedInChild, kReplayStops);
    // Other processes, each in its own window: last, so the shared game above is done.
    add("window/played_stop_opengl", cases::windowPlayedStop, kWindowStops);
    add("window/main_menu_idle", cases::windowMainMenuIdle);
    add("window/main_menu_in_background", cases::windowInBackground);
    // Resets the engine: after every case that plays the shared game.
    add("replay/verify_in_process", cases::replayVerifiedInProcess);

    // Pinned runs (taskset) say so in the table.
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        benchmark::AddCustomContext("cpus_allowed", std::to_string(CPU_COUNT(&allowed)));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
