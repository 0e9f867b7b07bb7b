/*
 * Start steps that the headless and window hosts share: each opens the settings first, then
 * reports its surface size, which goes to either the test scene or the game.
 */
#include "startup.h"

#include "app/app_entry.h"
#include "engine/settings.h"
#include "test_scene.h"

namespace desktop {

void openSettings(const Options& options) {
    engine::Settings& settings = engine::Settings::instance();
    settings.open(options.settingsPath.empty() ? engine::Settings::defaultPath(pitcrew::kAppName)
                                               : options.settingsPath);
}

void surfaceStarted(const Options& options, int width, int height) {
    if (options.testScene) {
        startTestScene(width, height);
    } else {
        pitcrew::rendererStarted(width, height);
    }
}

}  // namespace desktop
