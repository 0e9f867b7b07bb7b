#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cases/cases.h"
#include "cases/report_helpers.h"
#include "harness/child_process.h"
#include "harness/frame_log_reader.h"

namespace cases {

namespace {

// The game in a real window, as a player starts it: SDL picks its renderer (OpenGL where
// there is one; under Xvfb that is Mesa's software OpenGL). Every figure comes from the
// game's own frame log and from the kernel's count of the process's CPU time.
const std::vector<std::string> kWindowEnvironment = {"SDL_VIDEODRIVER=x11",
                                                     "SDL_AUDIODRIVER=dummy"};
constexpr const char* kGameScreen = "QRN_SingleInGame";
constexpr const char* kLoadingScreen = "QRN_Loading";
constexpr const char* kMenuScreen = "QRN_MainMenuOrvek";
constexpr double kFrameSeconds = 1.0 / 60;
// What a 60 Hz frame may stray from its 16.7 ms and still count as on time.
constexpr double kOnTimeSlack = 0.002;
// The splash holds 4.5 s; the menu is surely up after this long.
constexpr auto kUntilMenu = std::chrono::seconds(7);
constexpr int kMenuSeconds = 10;

bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

std::string scratchDir(const char* what) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("pitcrew-bench-" + std::string(what) + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

std::vector<std::string> gameArgs(const std::string& dir, std::vector<std::string> more) {
    std::vector<std::string> args = {PITCREW_BENCH_HOST,
                                     "--frame-log",
                                     dir + "/frames.txt",
                                     "--settings",
                                     dir + "/settings.json",
                                     "--mute",
                                     "--log",
                                     dir + "/game.log"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

}  // namespace

void windowPlayedStop(benchmark::State& state) {
    // Pooled over every run; a run's own p99 ÷ median and build frame kept to show the spread
    // from one run to the next.
    std::vector<double> intervals, work, cpu, present, runRatios, buildFrames;
    double stopSeconds = 0;
    std::size_t turns = 0, drawn = 0;
    for (auto _ : state) {
        if (!haveDisplay()) {
            state.SkipWithError("no display (scripts/bench starts one with Xvfb)");
            return;
        }
        const std::string dir = scratchDir("window-stop");
        bench::ChildProcess game(gameArgs(dir, {"--autoplay", "1", "--in-window"}),
                                 kWindowEnvironment);
        const int code = game.wait();
        const std::vector<bench::LoggedFrame> frames = bench::readFrameLog(dir + "/frames.txt");
        std::filesystem::remove_all(dir);
        if (code != 0 || frames.empty()) {
            state.SkipWithError("the game in a window did not play its stop to the end");
            return;
        }
        // The stop: every turn of the loop while the game's scene runs, results included.
        std::vector<double> runIntervals;
        double first = -1, last = 0;
        for (std::size_t i = 1; i < frames.size(); ++i) {
            const bench::LoggedFrame &f = frames[i], &before = frames[i - 1];
            if (f.screen != kGameScreen) continue;
            if (first < 0) {
                first = f.start;
                if (before.screen == kLoadingScreen)
                    buildFrames.push_back(before.busy - before.bot);
            }
            last = f.start;
            ++turns;
            drawn += f.drawn;
            // The bot's reading of the state is not the game's work (its touches are).
            work.push_back(f.busy - f.bot);
            cpu.push_back(f.cpu - before.cpu);
            if (f.drawn) present.push_back(f.present);
            if (f.drawn && before.drawn && before.screen == kGameScreen)
                runIntervals.push_back(f.presented - before.presented);
        }
        const bench::SampleSummary run = bench::summarize(runIntervals);
        runRatios.push_back(run.median > 0 ? run.p99 / run.median : 0);
        intervals.insert(intervals.end(), runIntervals.begin(), runIntervals.end());
        stopSeconds += last - first;
        state.SetIterationTime(last - first);
    }
    const bench::SampleSummary iv = bench::summarize(intervals);
    std::size_t over2x = 0, onTime = 0;
    for (double s : intervals) {
        over2x += s > 2 * iv.median;
        onTime += s >= kFrameSeconds - kOnTimeSlack && s <= kFrameSeconds + kOnTimeSlack;
    }
    reportMicroseconds(state, iv, "interval_");
    reportMicroseconds(state, bench::summarize(work), "work_");
    reportMicroseconds(state, bench::summarize(cpu), "cpu_");
    reportMicroseconds(state, bench::summarize(present), "present_");
    reportMicroseconds(state, bench::summarize(buildFrames), "build_");
    reportSpread(state, "run_p99_over_median_", bench::summarize(runRatios));
    setCounter(state, "p99_over_median", iv.median > 0 ? iv.p99 / iv.median : 0);
    setCounter(state, "intervals_over_2x_median", double(over2x));
    setCounter(state, "intervals_on_time_share",
               intervals.empty() ? 0 : double(onTime) / double(intervals.size()));
    setCounter(state, "turns", double(turns));
    setCounter(state, "drawn", double(drawn));
    setCounter(state, "stop_seconds", stopSeconds);
}

void windowMainMenuIdle(benchmark::State& state) {
    for (auto _ : state) {
        if (!haveDisplay()) {
            state.SkipWithError("no display (scripts/bench starts one with Xvfb)");
            break;
        }
        const std::string dir = scratchDir("window-menu");
        bench::ChildProcess game(gameArgs(dir, {}), kWindowEnvironment);
        std::this_thread::sleep_for(kUntilMenu);
        // A share of one core each second, over ten seconds.
        std::vector<double> shares;
        const double startCpu = game.cpuSeconds();
        double cpu = startCpu;
        auto tick = std::chrono::steady_clock::now();
        for (int i = 0; i < kMenuSeconds; ++i) {
            tick += std::chrono::seconds(1);
            std::this_thread::sleep_until(tick);
            const double now = game.cpuSeconds();
            shares.push_back(now - cpu);
            cpu = now;
        }
        const int code = game.stop();
        const std::vector<bench::LoggedFrame> frames = bench::readFrameLog(dir + "/frames.txt");
        std::filesystem::remove_all(dir);
        // The whole measured stretch must have been the menu.
        double menuSince = -1;
        for (const bench::LoggedFrame& f : frames)
            if (f.screen == kMenuScreen && menuSince < 0) menuSince = f.start;
        const bool menuThroughout = !frames.empty() && frames.back().screen == kMenuScreen &&
                                    menuSince >= 0 &&
                                    frames.back().start - menuSince >= kMenuSeconds;
        if (code != 0 || startCpu < 0 || !menuThroughout) {
            state.SkipWithError("the main menu was not up for the whole measurement");
            break;
        }
        std::size_t turns = 0, drawn = 0;
        const double measuredFrom = frames.back().start - kMenuSeconds;
        for (const bench::LoggedFrame& f : frames) {
            if (f.start < measuredFrom) continue;
            ++turns;
            drawn += f.drawn;
        }
        state.SetIterationTime(kMenuSeconds);
        reportSpread(state, "core_share_", bench::summarize(shares));
        setCounter(state, "core_share_total", (cpu - startCpu) / kMenuSeconds);
        setCounter(state, "turns", double(turns));
        setCounter(state, "drawn", double(drawn));
    }
}

}  // namespace cases
