// Start-up as a player sees it: from starting the program to its first frame on the screen of
// a window (an X server in memory, Xvfb, stands in for the display).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "cases/cases.h"
#include "cases/report_helpers.h"
#include "harness/child_process.h"

namespace cases {

namespace {

namespace fs = std::filesystem;

constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr const char* kFirstFrameLine = "window: first frame on screen at ";

double monotonicNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A display number no X server uses now.
int freeDisplay() {
    for (int n = 90 + getpid() % 100;; ++n)
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
            !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            return n;
}

// The monotonic time the log gives for the first frame on screen, or a negative number.
double firstFrameTime(const std::string& logPath) {
    std::ifstream log(logPath);
    std::string line;
    while (std::getline(log, line)) {
        const std::size_t at = line.find(kFirstFrameLine);
        if (at != std::string::npos)
            return std::stod(line.substr(at + std::strlen(kFirstFrameLine)));
    }
    return -1;
}

}  // namespace

void windowFirstFrame(benchmark::State& state) {
    if (!fs::exists(kXvfb)) {
        state.SkipWithError("no Xvfb to stand in for a display");
        return;
    }
    const int display = freeDisplay();
    bench::ChildProcess server(
        {kXvfb, ":" + std::to_string(display), "-screen", "0", "1280x800x24", "-nolisten", "tcp"},
        {});
    const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(display);
    for (int i = 0; i < 500 && !fs::exists(socket); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!server.started() || !fs::exists(socket)) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    const fs::path dir =
        fs::temp_directory_path() / ("pitcrew-bench-window-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string logPath = (dir / "log.txt").string();
    const std::vector<std::string> environment = {"DISPLAY=:" + std::to_string(display),
                                                  "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
    const auto startOnce = [&]() -> double {
        fs::remove(logPath);
        const double began = monotonicNow();
        bench::ChildProcess game(
            {PITCREW_BENCH_HOST, "--mute", "--window-shot", (dir / "shot.png").string(),
             "--settings", (dir / "settings.json").string(), "--log", logPath},
            environment);
        if (!game.started() || game.wait() != 0) return -1;
        const double shown = firstFrameTime(logPath);
        return shown > 0 ? shown - began : -1;
    };
    // The first start reads every file from disk; a player's second start finds them cached.
    startOnce();
    std::vector<double> samples;
    for (auto _ : state) {
        const double seconds = startOnce();
        if (seconds < 0) {
            state.SkipWithError("the window did not show a frame");
            break;
        }
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    server.stop();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    if (!samples.empty()) reportMicroseconds(state, bench::summarize(samples));
}

}  // namespace cases
