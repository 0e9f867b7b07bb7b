/*
 * Holds the two start steps that depend on the options: opening the settings store, and starting
 * either the test scene or the game on a surface of known size.
 */
#include "startup.h"

#include <cstdio>

#include "app/app_entry.h"
#include "engine/settings.h"
#include "test_scene.h"

namespace desktop {

bool openSettings(const Options& options) {
    // main.cpp picks the path by the same rule to give Java its folder, so the two must stay in
    // step.
    const std::string path = options.settingsPath.empty()
                                 ? engine::Settings::defaultPath(pitcrew::kAppName)
                                 : options.settingsPath;
    std::string refusal;
    if (engine::Settings::instance().open(path, &refusal)) return true;
    std::fprintf(stderr,
                 "pitcrew: the settings path %s holds %s; it is left as it is. Name another "
                 "file with --settings (a new one is made on the first save)\n",
                 path.c_str(), refusal.c_str());
    return false;
}

void surfaceStarted(const Options& options, int width, int height) {
    if (options.testScene) {
        startTestScene(width, height);
    } else {
        pitcrew::rendererStarted(width, height);
    }
}

}  // namespace desktop
