/*
 * Runs the game as a child process in a real X11 window and measures it from outside, through its
 * frame log, its game log and its CPU time. One case plays a stop to its end, one leaves the main
 * menu idle, and one hides the window for a while and shows it again. Each makes a scratch
 * directory, starts the game with its logs there, waits for it to end or stops it, reads the logs
 * and only then deletes the directory. The logs must also show that the intended screen really
 * ran, or the case reports an error instead of figures.
 */
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "cases/cases.h"
#include "cases/report_helpers.h"
#include "child_process.h"
#include "harness/frame_log_reader.h"

namespace cases {

namespace {

// The game in a real window, as a player starts it: SDL picks its renderer (OpenGL where
// there is one; under Xvfb that is Mesa's software OpenGL). Every figure comes from the
// game's own frame log and from the kernel's count of the process's CPU time.
const ChildEnvironment kWindowEnvironment({{"SDL_VIDEODRIVER", "x11"},
                                           {"SDL_AUDIODRIVER", "dummy"}});
// These names are compared with the screen recorded for each frame in the frame log, so they must
// match it exactly.
constexpr const char* kGameScreen = "QRN_SingleInGame";
constexpr const char* kLoadingScreen = "QRN_Loading";
constexpr const char* kMenuScreen = "QRN_MainMenuOrvek";
constexpr double kFrameSeconds = 1.0 / 60;
// What a 60 Hz frame may stray from its 16.7 ms and still count as on time.
constexpr double kOnTimeSlack = 0.002;
// The splash holds 4.5 s; the menu is surely up after this long.
constexpr auto kUntilMenu = std::chrono::seconds(7);
// Serves both as the number of one-second CPU samples and as the length of the stretch of frames
// that is counted, so the two figures cover equal times.
constexpr int kMenuSeconds = 10;

constexpr const char* kXdotool = "/usr/bin/xdotool";
// The text after this prefix is parsed as a number of seconds, so the prefix has to match the
// game's log line up to the digits.
constexpr const char* kFirstFrameLine = "window: first frame on screen at ";

// On Linux steady_clock reads the monotonic clock, which is shared by all processes. That makes
// these times comparable with the one the game writes in its log.
double monotonicNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The game log's line, or an empty string.
std::string logLine(const std::string& logPath, const std::string& starting) {
    std::ifstream log(logPath);
    std::string line;
    while (std::getline(log, line)) {
        const std::size_t at = line.find(starting);
        // Cut from the match onward, so whatever the logger puts before it is dropped and a caller
        // can skip the known prefix by its length.
        if (at != std::string::npos) return line.substr(at);
    }
    return "";
}

// Unmaps or maps the game's window, as a window manager does when it is minimised or shown
// again (there is none under Xvfb). True when xdotool found the window and did it.
bool setWindowMapped(pid_t game, bool mapped) {
    // With --sync xdotool waits until a matching window exists, so this call can block while the
    // game has none.
    const std::string find = std::string(kXdotool) + " search --sync --pid " + std::to_string(game);
    FILE* found = popen(find.c_str(), "r");
    if (found == nullptr) return false;
    char id[64] = {};
    // Only the first line is read: if several windows match, the first one is used.
    const bool haveId = std::fgets(id, sizeof id, found) != nullptr;
    pclose(found);
    if (!haveId) return false;
    // atol drops the newline that fgets leaves after the id, so the tool gets bare digits as its
    // argument.
    ChildProcess tool(
        {kXdotool, mapped ? "windowmap" : "windowunmap", std::to_string(std::atol(id))}, {}, "",
        ChildStreams::Discarded);
    return tool.finish() == 0;
}

// A share of one core each second, over `seconds`; the total share in `total`.
std::vector<double> coreShares(const ChildProcess& game, int seconds, double* total) {
    std::vector<double> shares;
    const double startCpu = game.cpuSeconds();
    double cpu = startCpu;
    auto tick = std::chrono::steady_clock::now();
    for (int i = 0; i < seconds; ++i) {
        // The deadline moves on by exactly one second from the previous deadline, not from the
        // time of waking. A late wake-up therefore doesn't push back the later samples.
        tick += std::chrono::seconds(1);
        std::this_thread::sleep_until(tick);
        const double now = game.cpuSeconds();
        // CPU seconds used in about one second of wall time are the share of one core: going from
        // 2.00 to 2.05 gives 0.05, or 5%. Several busy threads can bring it above 1.
        shares.push_back(now - cpu);
        cpu = now;
    }
    *total = startCpu < 0 || cpu < 0 ? -1 : (cpu - startCpu) / seconds;
    return shares;
}

// A DISPLAY that is set but empty counts as no display.
bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// The case's name and the process id together keep the directories of different cases and of
// parallel runs apart. A directory that already exists is accepted.
std::string scratchDir(const char* what) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("pitcrew-bench-" + std::string(what) + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Puts the frame log, settings and game log in the scratch directory, where the cases look for
// them by these same file names. The arguments in `more` come last.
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
        ChildProcess game(gameArgs(dir, {"--autoplay", "1", "--in-window"}), kWindowEnvironment, "",
                          ChildStreams::Discarded);
        const int code = game.finish();
        const std::vector<bench::LoggedFrame> frames = bench::readFrameLog(dir + "/frames.txt");
        std::filesystem::remove_all(dir);
        if (code != 0 || frames.empty()) {
            state.SkipWithError("the game in a window did not play its stop to the end");
            return;
        }
        // The stop: every turn of the loop while the game's scene runs, results included.
        std::vector<double> runIntervals;
        double first = -1, last = 0;
        // Starts at 1 because every turn is compared with the one before it.
        for (std::size_t i = 1; i < frames.size(); ++i) {
            const bench::LoggedFrame &f = frames[i], &before = frames[i - 1];
            if (f.screen != kGameScreen) continue;
            // Negative until the first turn of the game's scene is found, which also limits the
            // build figure to one entry a run.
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
            // The logged CPU time is a running total, so the difference from the previous turn is
            // this turn's share.
            cpu.push_back(f.cpu - before.cpu);
            if (f.drawn) present.push_back(f.present);
            // An interval needs two neighbouring drawn turns, both in the game's scene. A turn
            // that drew nothing gives no interval on either side, and the step from the loading
            // screen into the stop is left out too.
            if (f.drawn && before.drawn && before.screen == kGameScreen)
                runIntervals.push_back(f.presented - before.presented);
        }
        const bench::SampleSummary run = bench::summarize(runIntervals);
        runRatios.push_back(run.median > 0 ? run.p99 / run.median : 0);
        intervals.insert(intervals.end(), runIntervals.begin(), runIntervals.end());
        stopSeconds += last - first;
        // Measured from the start of the first turn to the start of the last, so the last turn's
        // own length is not in it.
        state.SetIterationTime(last - first);
    }
    const bench::SampleSummary iv = bench::summarize(intervals);
    std::size_t over2x = 0, onTime = 0;
    for (double s : intervals) {
        // With a median of 16.7 ms this counts the intervals above 33.4 ms. The median is that of
        // all runs pooled, so it has to be known before this loop.
        over2x += s > 2 * iv.median;
        // Accepts roughly 14.7 to 18.7 ms; an interval that is too short is as little on time as
        // one that is too long.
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
        ChildProcess game(gameArgs(dir, {}), kWindowEnvironment, "", ChildStreams::Discarded);
        std::this_thread::sleep_for(kUntilMenu);
        double total = 0;
        const std::vector<double> shares = coreShares(game, kMenuSeconds, &total);
        // The log is read only after the game has ended, so its last frames are in it.
        const int code = game.stop();
        const std::vector<bench::LoggedFrame> frames = bench::readFrameLog(dir + "/frames.txt");
        std::filesystem::remove_all(dir);
        // The whole measured stretch must have been the menu.
        double menuSince = -1;
        // Keeps the start of the first menu turn. If that is 4.6 s and the last turn starts at
        // 17.1 s, the menu spans 12.5 s, which is enough for the ten seconds wanted.
        for (const bench::LoggedFrame& f : frames)
            if (f.screen == kMenuScreen && menuSince < 0) menuSince = f.start;
        const bool menuThroughout = !frames.empty() && frames.back().screen == kMenuScreen &&
                                    menuSince >= 0 &&
                                    frames.back().start - menuSince >= kMenuSeconds;
        if (code != 0 || total < 0 || !menuThroughout) {
            state.SkipWithError("the main menu was not up for the whole measurement");
            break;
        }
        std::size_t turns = 0, drawn = 0;
        // Counts back from the last logged turn: with that at 17.1 s, turns from 7.1 s on are
        // counted.
        const double measuredFrom = frames.back().start - kMenuSeconds;
        for (const bench::LoggedFrame& f : frames) {
            if (f.start < measuredFrom) continue;
            ++turns;
            drawn += f.drawn;
        }
        state.SetIterationTime(kMenuSeconds);
        reportSpread(state, "core_share_", bench::summarize(shares));
        setCounter(state, "core_share_total", total);
        setCounter(state, "turns", double(turns));
        setCounter(state, "drawn", double(drawn));
    }
}

void windowInBackground(benchmark::State& state) {
    for (auto _ : state) {
        if (!haveDisplay() || !std::filesystem::exists(kXdotool)) {
            state.SkipWithError("no display, or no xdotool to hide the window with");
            break;
        }
        const std::string dir = scratchDir("window-background");
        ChildProcess game(gameArgs(dir, {}), kWindowEnvironment, "", ChildStreams::Discarded);
        std::this_thread::sleep_for(kUntilMenu);
        const bool hidden = setWindowMapped(game.pid(), false);
        // Gives the game a second to react to being hidden, so that the turns around the change
        // fall before the measured stretch.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double hiddenFrom = monotonicNow();
        double total = 0;
        const std::vector<double> shares = coreShares(game, kMenuSeconds, &total);
        // Taken before the window is mapped again, so frames drawn because of its return count as
        // drawn afterwards, not as drawn while hidden.
        const double hiddenTo = monotonicNow();
        const bool shown = setWindowMapped(game.pid(), true);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const int code = game.stop();
        const std::vector<bench::LoggedFrame> frames = bench::readFrameLog(dir + "/frames.txt");
        const std::string log = dir + "/game.log";
        // These three searches have to come before the directory is removed, since they read the
        // game log inside it.
        const std::string firstFrame = logLine(log, kFirstFrameLine);
        const bool paused = !logLine(log, "app pause").empty();
        const bool resumed = !logLine(log, "app resume").empty();
        std::filesystem::remove_all(dir);
        // Also guards the code below, which parses the first-frame line as a number and takes the
        // last element of the frames.
        if (code != 0 || total < 0 || !hidden || !shown || frames.empty() || firstFrame.empty()) {
            state.SkipWithError("the game's window could not be hidden and shown again");
            break;
        }
        // The frame log counts from the loop's start; the game log says when, on the monotonic
        // clock, its first frame was shown.
        double offset = -1;
        // Only the first drawn frame sets the offset, as it is the one the game log gives a time
        // for. If the log says 105.2 and that frame was presented at 0.2, the offset is 105, and a
        // turn starting at 10 happened at 115 on the monotonic clock.
        for (const bench::LoggedFrame& f : frames)
            if (f.drawn && offset < 0)
                offset = std::stod(firstFrame.substr(std::strlen(kFirstFrameLine))) - f.presented;
        std::size_t turns = 0, drawn = 0, drawnAfter = 0;
        for (const bench::LoggedFrame& f : frames) {
            const double at = f.start + offset;
            // Turns before hiddenFrom belong to neither count. Any drawn while hidden are
            // reported, not treated as a failure.
            if (at >= hiddenFrom && at < hiddenTo) {
                ++turns;
                drawn += f.drawn;
            } else if (at >= hiddenTo) {
                drawnAfter += f.drawn;
            }
        }
        // A low CPU share alone would prove little, so the case also requires both the pause and
        // the resume in the game log, the menu as the last screen and at least one frame drawn
        // after the return.
        if (frames.back().screen != kMenuScreen || !paused || !resumed || drawnAfter == 0) {
            state.SkipWithError("the menu did not pause in the background and come back");
            break;
        }
        state.SetIterationTime(kMenuSeconds);
        reportSpread(state, "core_share_", bench::summarize(shares));
        setCounter(state, "core_share_total", total);
        setCounter(state, "turns", double(turns));
        setCounter(state, "drawn", double(drawn));
        setCounter(state, "drawn_when_back", double(drawnAfter));
    }
}

}  // namespace cases
