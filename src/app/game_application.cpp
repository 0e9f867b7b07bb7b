/*
 * Sets up the shared director and shows the splash at launch, then pauses and resumes that
 * director as the app goes to the background and returns.
 */
#include "app/game_application.h"

#include "app/splash_scene.h"
#include "engine/director.h"
#include "engine/log.h"

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::instance();
    // Size and interval come before SplashScene::scene(), which runs the splash's init at once, so
    // its layout code already finds them set.
    director.setDesignResolution(kDesignWidth, kDesignHeight);
    director.setAnimationInterval(kFrameInterval);
    director.runWithScene(SplashScene::scene());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::log("app pause");
    engine::Director::instance().pause();
}

void GameApplication::applicationWillEnterForeground() {
    engine::log("app resume");
    engine::Director::instance().resume();
}

VQEngine::VQLayoutItem* GameApplication::getItem(const std::string& name, float x, float y) {
    VQEngine::VQLayoutItem* item = VQEngine::VQLayoutItem::create();
    item->imageName = name;
    item->left = x;
    item->top = y;
    return item;
}
