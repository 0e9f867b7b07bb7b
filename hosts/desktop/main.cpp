// pitcrew: the game in a desktop window, or headless for scripts, tools and tests.

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_entry.h"
#include "asset_check.h"
#include "embedded_java.h"
#include "engine/backend/sdl_resources.h"
#include "engine/file_utils.h"
#include "engine/java_bridge.h"
#include "engine/settings.h"
#include "engine/texture_cache.h"
#include "exit_signals.h"
#include "headless_host.h"
#include "log_output.h"
#include "options.h"
#include "startup_clock.h"
#include "verify_command.h"
#include "window_host.h"

namespace {
constexpr int kBadCommandLine = 2;
constexpr int kMissingAssets = 3;
}  // namespace

int main(int argc, char** argv) {
    desktop::startupMoments().mainEntered = desktop::monotonicSeconds();
    desktop::saveSettingsBeforeEndingOnSignals();
    std::string error;
    std::optional<desktop::Options> options = desktop::parseOptions(argc, argv, &error);
    if (!options) {
        std::fprintf(stderr, "pitcrew: %s\n%s", error.c_str(), desktop::kUsage);
        return kBadCommandLine;
    }
    if (options->help) {
        std::fputs(desktop::kUsage, stdout);
        return 0;
    }
    if (!desktop::routeLog(options->logFile, options->headless)) {
        std::fprintf(stderr, "pitcrew: cannot write the log file %s\n", options->logFile.c_str());
        return kBadCommandLine;
    }
    engine::installSdlResourceHooks();

    const std::string assetDir =
        options->assetDir.empty() ? PITCREW_DEFAULT_ASSET_DIR : options->assetDir;
    engine::FileUtils::instance().setAssetRoot(assetDir);
    const std::string buildDir =
        std::filesystem::path(PITCREW_DEFAULT_ASSET_DIR).parent_path().string();
    if (!desktop::checkAssets(assetDir, buildDir)) {
        SDL_Quit();  // decoding may already have used SDL, which keeps per-thread state
        return kMissingAssets;
    }
    if (!options->verify.empty()) {
        const int code = desktop::runVerify(options->verify, assetDir, options->anyBuild);
        SDL_Quit();
        return code;
    }
    // Decoded on the worker threads while the window opens, so the first frame finds them.
    engine::TextureCache::instance().preload(pitcrew::firstFramePictures());
    // The multiplayer manager is Java; without a runtime the game plays on without it.
    const std::string settingsPath = options->settingsPath.empty()
                                         ? engine::Settings::defaultPath(pitcrew::kAppName)
                                         : options->settingsPath;
    std::vector<std::string> javaProperties;
    if (!options->server.empty()) javaProperties.push_back("pitcrew.server=" + options->server);
    if (!options->joinCode.empty()) javaProperties.push_back("pitcrew.join=" + options->joinCode);
    pitcrew::startEmbeddedJava(PITCREW_JAVA_CLASSES_DIR,
                               std::filesystem::absolute(settingsPath).parent_path().string(),
                               javaProperties);

    int code = options->headless ? desktop::runHeadless(*options) : desktop::runWindow(*options);
    // A game closed within its first moments must not exit under a machine still starting.
    engine::java::waitForStart();
    SDL_Quit();
    return code;
}
