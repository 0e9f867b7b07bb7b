#include "headless_host.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "autoplay.h"
#include "engine/audio.h"
#include "engine/backend/null_renderer.h"
#include "engine/backend/recording_audio.h"
#include "engine/backend/script_runner.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "script_commands.h"
#include "startup.h"

namespace desktop {

namespace {
// View pixels equal design units (with y flipped), so script points need no fitting.
constexpr int kViewW = 960, kViewH = 640;

int drive(const Options& options) {
    if (options.autoplayStops)
        return runAutoplay(*options.autoplayStops, options.shot, options.drill);
    if (options.frames) {
        engine::runHeadlessFrames(*options.frames);
        return 0;
    }
    if (options.script.empty()) {
        // Nothing to drive it: let the game run until it quits by itself.
        while (!engine::Director::instance().isEnded()) engine::runHeadlessFrames(1);
        return 0;
    }
    engine::ScriptRunner runner;
    addGameCommands(runner, std::cout);
    if (options.script == "-") return runner.run(std::cin, std::cerr);
    // A folder opens as a stream that reads nothing, which would run as an empty script.
    std::error_code ec;
    std::ifstream file;
    if (!std::filesystem::is_directory(options.script, ec)) file.open(options.script);
    if (!file.is_open()) {
        std::cerr << "pitcrew: cannot read the script " << options.script << std::endl;
        return engine::kBadScriptLine;
    }
    const int code = runner.run(file, std::cerr);
    if (code == 0 && file.bad()) {
        std::cerr << "pitcrew: cannot read the script " << options.script << std::endl;
        return engine::kBadScriptLine;
    }
    return code;
}
}  // namespace

int runHeadless(const Options& options) {
    // Nothing here needs a device: shots use the software renderer on a plain surface.
    if (SDL_Init(0) != 0) engine::log("headless: SDL did not start: %s", SDL_GetError());
    if (!openSettings(options)) return kNotASettingsFile;
    engine::Audio::setInstance(std::make_unique<engine::RecordingAudio>());

    engine::NullRenderer renderer;
    engine::Director& director = engine::Director::instance();
    director.setRenderer(&renderer);
    surfaceStarted(options, kViewW, kViewH);

    int code = drive(options);
    if (!director.isEnded()) director.end();
    director.setRenderer(nullptr);
    return code;
}

}  // namespace desktop
