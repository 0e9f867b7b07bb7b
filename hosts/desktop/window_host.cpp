#include "window_host.h"

#include <cstdio>

#include "engine/audio.h"
#include "engine/backend/sdl_audio.h"
#include "engine/backend/sdl_window.h"
#include "engine/director.h"
#include "engine/backend/recording_audio.h"
#include "startup.h"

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
    openSettings(options);
    engine::installAudio(options.mute);

    engine::WindowOptions windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    std::string error;
    std::unique_ptr<engine::SdlWindow> window = engine::SdlWindow::create(windowOptions, &error);
    if (!window) {
        std::fprintf(stderr, "pitcrew: cannot open a window: %s\n", error.c_str());
        return kNoDisplay;
    }
    int framesDrawn = 0;
    bool shotFailed = false;
    auto frameDrawn = [&](engine::SdlWindow& w) {
        if (options.windowShot.empty() || ++framesDrawn != kFramesBeforeShot) return;
        if (!w.saveDrawnFrame(options.windowShot)) shotFailed = true;
        engine::Director::instance().end();
    };
    window->run([&options](int w, int h) { surfaceStarted(options, w, h); }, frameDrawn);
    window.reset();
    // The mixer goes with the SDL audio it sits on; the game may still ask for sounds while
    // the process winds down, so a silent stand-in takes its place.
    engine::Audio::setInstance(std::make_unique<engine::RecordingAudio>());
    return shotFailed ? 1 : 0;
}

}  // namespace desktop
