#include "window_host.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/app_entry.h"
#include "app/state_report.h"
#include "autoplay.h"
#include "autoplay_bot.h"
#include "embedded_java.h"
#include "engine/audio.h"
#include "engine/backend/recording_audio.h"
#include "engine/backend/sdl_audio.h"
#include "engine/backend/sdl_window.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "exit_signals.h"
#include "frame_log.h"
#include "startup.h"
#include "startup_clock.h"

namespace desktop {

namespace {
constexpr int kFramesBeforeShot = 60;
}

int runWindow(const Options& options) {
    if (!engine::SdlWindow::startVideo()) {
        std::fprintf(stderr,
                     "pitcrew: no display found; run headless with --headless "
                     "[--script FILE | --script - | --autoplay N]\n");
        return kNoDisplay;
    }
    startupMoments().displayOpen = monotonicSeconds();
    if (!openSettings(options)) return kNotASettingsFile;
    engine::installAudio(options.mute);

    engine::WindowOptions windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    windowOptions.title = pitcrew::kWindowTitle;
    std::string error;
    std::unique_ptr<engine::SdlWindow> window = engine::SdlWindow::create(windowOptions, &error);
    if (!window) {
        std::fprintf(stderr, "pitcrew: cannot open a window: %s\n", error.c_str());
        // The sound device may still be opening; SDL is quit only once it has.
        engine::Audio::setInstance(std::make_unique<engine::RecordingAudio>());
        return kNoDisplay;
    }
    startupMoments().rendererMade = monotonicSeconds();
    window->renderer().setShowsDamage(options.showDamage);
    int framesDrawn = 0;
    bool shotFailed = false;
    // The bot plays in the window as in the headless host: it reads the state after each
    // frame and its touches go into the next one.
    std::unique_ptr<AutoplayBot> bot;
    if (options.autoplayStops)
        bot =
            std::make_unique<AutoplayBot>(*options.autoplayStops, options.drill, directorFingers());
    std::size_t stopsPrinted = 0;
    double botSeconds = 0;
    // While the settings cannot be written (a folder another program keeps locked, a full
    // disk), the title says so and why: the log is not where a player looks.
    std::string titleProblem;
    auto frameDrawn = [&](engine::SdlWindow& w) {
        std::string problem = engine::Settings::instance().savingProblem();
        if (problem != titleProblem) {
            w.setTitle(problem.empty()
                           ? std::string(pitcrew::kWindowTitle)
                           : std::string(pitcrew::kWindowTitle) + " - not saved yet: " + problem);
            titleProblem = std::move(problem);
        }
        if (bot) {
            const auto before = std::chrono::steady_clock::now();
            bot->beforeFrame(pitcrew::describeState);
            botSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
            printNewStops(*bot, &stopsPrinted);
            if (bot->finished()) engine::Director::instance().end();
        }
        if (options.windowShot.empty() || ++framesDrawn != kFramesBeforeShot) return;
        if (!w.saveDrawnFrame(options.windowShot)) shotFailed = true;
        engine::Director::instance().end();
    };
    FrameLog frames;
    bool presentedOnce = false;
    window->setFrameObserver([&](const engine::FrameTiming& timing) {
        if (!presentedOnce && timing.drawn) {
            presentedOnce = true;
            const StartupMoments& start = startupMoments();
            engine::log(
                "window: first frame on screen at %.6f s of the monotonic clock (main "
                "entered at %.6f, display open at %.6f, renderer made at %.6f)",
                monotonicSeconds(), start.mainEntered, start.displayOpen, start.rendererMade);
            // Loading the Java machine would have slowed the way to the first frame.
            pitcrew::beginEmbeddedJavaInBackground();
        }
        if (!options.frameLog.empty()) frames.add(timing, botSeconds, pitcrew::runningScreenName());
    });
    // SDL_PushEvent may be called from any thread: the loop ends as when the window is closed.
    quitGracefullyOnSignals([] {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    window->run([&options](int w, int h) { surfaceStarted(options, w, h); }, frameDrawn);
    quitGracefullyOnSignals(nullptr);
    // The mixer goes with the SDL audio it sits on; the game may still ask for sounds while
    // the process winds down, so a silent stand-in takes its place. First, as the device
    // may still be opening on the mixer's thread, and no subsystem may stop meanwhile.
    engine::Audio::setInstance(std::make_unique<engine::RecordingAudio>());
    window.reset();
    if (!options.frameLog.empty() && !frames.write(options.frameLog))
        std::fprintf(stderr, "pitcrew: cannot write the frame log %s\n", options.frameLog.c_str());
    if (bot) return autoplayExitCode(*bot, *options.autoplayStops);
    return shotFailed ? 1 : 0;
}

}  // namespace desktop
