/*
 * Times three stages of start-up, each handing its own measured seconds to the benchmark through
 * SetIterationTime. The first spawns the whole host process for one headless frame, the second
 * loads the listed assets inside this process, and the third boots the shared GameSession. A
 * failed spawn or a bad asset ends its case with an error instead of a time.
 */
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "asset_check.h"
#include "cases/cases.h"
#include "cases/report_helpers.h"
#include "child_process.h"
#include "engine/file_utils.h"
#include "harness/game_session.h"
#include "harness/stopwatch.h"

namespace cases {

namespace {
// Runs the host once; the seconds from spawning it to its exit, or a negative number.
double spawnOnce(const std::string& settings) {
    // The watch starts before the child is constructed, so the cost of creating the process is
    // part of the figure.
    bench::Stopwatch watch;
    ChildProcess host({PITCREW_BENCH_HOST, "--headless", "--frames", "1", "--settings", settings,
                       "--log", "/dev/null"},
                      {}, "", ChildStreams::Discarded);
    const int code = host.finish();
    const double seconds = watch.seconds();
    return code == 0 ? seconds : -1;
}
}  // namespace

void spawnHeadlessOneFrame(benchmark::State& state) {
    // The process id in the name keeps two benchmark runs at once from sharing a settings file.
    // Every iteration of this run reuses the same path.
    const std::string settings = (std::filesystem::temp_directory_path() /
                                  ("pitcrew-bench-spawn-" + std::to_string(getpid()) + ".json"))
                                     .string();
    std::vector<double> samples;
    for (auto _ : state) {
        const double seconds = spawnOnce(settings);
        if (seconds < 0) {
            state.SkipWithError("the host did not run");
            // Leaves the loop but not the function, so the settings file is still removed below.
            break;
        }
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    std::remove(settings.c_str());
    reportMicroseconds(state, bench::summarize(samples));
}

void hostAssetCheck(benchmark::State& state) {
    for (auto _ : state) {
        // What the host does before the game starts: every listed asset loaded once.
        engine::FileUtils::instance().setAssetRoot(PITCREW_BENCH_ASSET_DIR);
        bench::Stopwatch watch;
        // Both checks run to the end before either result is tested, so the time covers the two of
        // them. Setting the asset root stays outside the watch.
        const bool missing = !desktop::missingAssets(PITCREW_BENCH_ASSET_DIR).empty();
        const bool damaged = !desktop::damagedAssets(PITCREW_BENCH_ASSET_DIR).empty();
        const double seconds = watch.seconds();
        if (missing || damaged) {
            state.SkipWithError("the assets are missing or damaged");
            break;
        }
        state.SetIterationTime(seconds);
        setCounter(state, "check_us", seconds * 1e6);
    }
}

void bootToFirstSplashFrame(benchmark::State& state) {
    for (auto _ : state) {
        const double seconds = bench::GameSession::instance().boot();
        state.SetIterationTime(seconds);
        setCounter(state, "boot_us", seconds * 1e6);
    }
}

}  // namespace cases
