// Start-up as a player sees it: from starting the program to its first frame on the screen of
// a window (an X server in memory, Xvfb, stands in for the display), with sound on (SDL's
// dummy driver stands in for the sound card, so the mixer opens and loads as with one), and
// where that time went, from the moments the game logs on the same clock.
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
#include "child_process.h"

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

// The moments the game's log gives for its start, on the monotonic clock; `shown` is negative
// when the log has none.
struct StartMoments {
    double shown = -1, mainEntered = 0, displayOpen = 0, rendererMade = 0;
};

StartMoments startMoments(const std::string& logPath) {
    std::ifstream log(logPath);
    std::string line;
    StartMoments m;
    while (std::getline(log, line)) {
        const std::size_t at = line.find(kFirstFrameLine);
        if (at == std::string::npos) continue;
        const char* rest = line.c_str() + at + std::strlen(kFirstFrameLine);
        if (std::sscanf(rest,
                        "%lf s of the monotonic clock (main entered at %lf, display open at %lf, "
                        "renderer made at %lf)",
                        &m.shown, &m.mainEntered, &m.displayOpen, &m.rendererMade) != 4)
            m.shown = -1;
        break;
    }
    return m;
}

}  // namespace

void windowFirstFrame(benchmark::State& state) {
    if (!fs::exists(kXvfb)) {
        state.SkipWithError("no Xvfb to stand in for a display");
        return;
    }
    const int display = freeDisplay();
    ChildProcess server(
        {kXvfb, ":" + std::to_string(display), "-screen", "0", "1280x800x24", "-nolisten", "tcp"},
        {}, "", ChildStreams::Discarded);
    const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(display);
    for (int i = 0; i < 500 && !fs::exists(socket); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!fs::exists(socket)) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    const fs::path dir =
        fs::temp_directory_path() / ("pitcrew-bench-window-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string logPath = (dir / "log.txt").string();
    const ChildEnvironment environment({{"DISPLAY", ":" + std::to_string(display)},
                                        {"SDL_VIDEODRIVER", "x11"},
                                        {"SDL_AUDIODRIVER", "dummy"}});
    // Each start's total and its parts: to the program's own code (loading its libraries),
    // opening the display, making the window and renderer, and the first frame itself.
    std::vector<double> totals, toMain, toDisplay, toRenderer, firstFrame;
    const auto startOnce = [&](bool keep) {
        fs::remove(logPath);
        const double began = monotonicNow();
        ChildProcess game({PITCREW_BENCH_HOST, "--window-shot", (dir / "shot.png").string(),
                           "--settings", (dir / "settings.json").string(), "--log", logPath},
                          environment, "", ChildStreams::Discarded);
        if (game.finish() != 0) return false;
        const StartMoments m = startMoments(logPath);
        if (m.shown < 0) return false;
        if (keep) {
            totals.push_back(m.shown - began);
            toMain.push_back(m.mainEntered - began);
            toDisplay.push_back(m.displayOpen - m.mainEntered);
            toRenderer.push_back(m.rendererMade - m.displayOpen);
            firstFrame.push_back(m.shown - m.rendererMade);
        }
        return true;
    };
    // The first start reads every file from disk; a player's second start finds them cached.
    startOnce(false);
    for (auto _ : state) {
        if (!startOnce(true)) {
            state.SkipWithError("the window did not show a frame");
            break;
        }
        state.SetIterationTime(totals.back());
    }
    server.stop();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    if (totals.empty()) return;
    reportMicroseconds(state, bench::summarize(totals));
    reportMicroseconds(state, bench::summarize(toMain), "to_main_");
    reportMicroseconds(state, bench::summarize(toDisplay), "display_");
    reportMicroseconds(state, bench::summarize(toRenderer), "renderer_");
    reportMicroseconds(state, bench::summarize(firstFrame), "first_frame_");
}

}  // namespace cases
