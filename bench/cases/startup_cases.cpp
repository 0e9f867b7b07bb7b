#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "asset_check.h"
#include "cases/cases.h"
#include "cases/report_helpers.h"
#include "engine/file_utils.h"
#include "harness/game_session.h"
#include "harness/stopwatch.h"

extern char** environ;

namespace cases {

namespace {
// Runs the host once; the seconds from spawning it to its exit, or a negative number.
double spawnOnce(const std::string& settings) {
    std::vector<std::string> args = {PITCREW_BENCH_HOST, "--headless", "--frames", "1",
                                     "--settings",       settings,     "--log",    "/dev/null"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    bench::Stopwatch watch;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    const double seconds = watch.seconds();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}
}  // namespace

void spawnHeadlessOneFrame(benchmark::State& state) {
    const std::string settings = (std::filesystem::temp_directory_path() /
                                  ("pitcrew-bench-spawn-" + std::to_string(getpid()) + ".json"))
                                     .string();
    std::vector<double> samples;
    for (auto _ : state) {
        const double seconds = spawnOnce(settings);
        if (seconds < 0) {
            state.SkipWithError("the host did not run");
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
