#include "app/app_entry.h"

#include "app/game_application.h"
#include "app/splash_scene.h"
#include "engine/director.h"
#include "engine/notification_center.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"

namespace pitcrew {

namespace {
// The one application object; it lives as long as the process.
GameApplication* theApplication = nullptr;
}  // namespace

void rendererStarted(int width, int height) {
    engine::Director& director = engine::Director::instance();
    if (theApplication == nullptr) {
        director.setFrameSize(float(width), float(height));
        theApplication = new GameApplication();
        theApplication->run();
        return;
    }
    // The surface was recreated: the device copies of every picture are gone, the game
    // state is not.
    engine::TextureCache::instance().reloadAllTextures();
    if (engine::Renderer* renderer = director.getRenderer()) renderer->invalidateTextures();
    engine::NotificationCenter::instance().post("event_come_to_foreground");
}

std::vector<std::string> firstFramePictures() {
    return SplashScene::firstFramePictures();
}

bool applicationStarted() {
    return theApplication != nullptr;
}

}  // namespace pitcrew
