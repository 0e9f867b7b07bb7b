#include "app/splash_scene.h"

#include "app/analytics_session.h"
#include "app/build_settings.h"
#include "engine/actions.h"
#include "engine/analytics.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/texture_cache.h"
#include "layout/window_fit.h"
#include "menus/main_menu.h"
#include "state/shared_class.h"

namespace {
const char* const kLogoPicture = "imgTalvaneLogo.png";
const char* const kSecondPicture = "Default.png";
const char* const kMenuMusic = "QRN_MenuBgSFX.mp3";
const char* const kIdleCarMusic = "Loop-Car-Sitting.mp3";
// The game scene's effects, loaded now so the first stop does not stall on them.
const char* const kGameEffects[] = {
    "sndCarEntry.wav",     "3-Car-Leaves.mp3", "Lug-Nut-Loosen.wav",
    "Lug-Nut-Tighten.wav", "New-Wheel-On.wav",
};
}  // namespace

std::vector<std::string> SplashScene::firstFramePictures() {
    return {kLogoPicture};
}

engine::Scene* SplashScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (SplashScene* layer = create()) scene->addChild(layer);
    return scene;
}

SplashScene* SplashScene::create() {
    return createAndInit(new SplashScene());
}

bool SplashScene::init() {
    if (!Layer::init()) return false;

    pitcrew::startAnalyticsSession(pitcrew::buildAnalyticsKey());
    engine::Analytics::instance().logEvent("startgame", true);

    // First use of the shared state: the table is in place before any screen can show it.
    QRN_SharedClass::sharedInstance()->loadValuesFromSaveFile();

    engine::Audio& audio = engine::Audio::instance();
    audio.preloadBackgroundMusic(kIdleCarMusic);
    for (const char* effect : kGameEffects) audio.preloadEffect(effect);
    audio.playBackgroundMusic(kMenuMusic, true);

    initUI();
    return true;
}

void SplashScene::initUI() {
    logo_ = engine::Sprite::create(kLogoPicture);
    if (!logo_) {
        // Without the logo there is nothing to fade; go on to the menu after the same time.
        runAction(engine::Sequence::create({
            engine::DelayTime::create(kLogoSeconds + 2 * kFadeSeconds + kSecondPictureSeconds),
            engine::CallFunc::create([this] { doChangeToMainMenu(); }),
        }));
        return;
    }
    pitcrew::fitToWindow(logo_);
    addChild(logo_, 0);
    logo_->runAction(engine::Sequence::create({
        engine::DelayTime::create(kLogoSeconds),
        engine::FadeOut::create(kFadeSeconds),
        engine::CallFunc::create([this] { changeTexture(); }),
    }));
}

void SplashScene::changeTexture() {
    // The second picture keeps the logo's rectangle, so it is drawn at the logo's size.
    if (engine::Texture* second = engine::TextureCache::instance().addImage(kSecondPicture)) {
        logo_->setTexture(second);
    }
    logo_->runAction(engine::Sequence::create({
        engine::FadeIn::create(kFadeSeconds),
        engine::DelayTime::create(kSecondPictureSeconds),
        engine::CallFunc::create([this] { doChangeToMainMenu(); }),
    }));
    engine::log("texture changed");
}

void SplashScene::doChangeToMainMenu() {
    unscheduleAllCallbacks();
    stopAllActions();
    setTouchEnabled(false);
    engine::Director::instance().replaceScene(QRN_MainMenuOrvek::scene());
    // Nothing shows these again; the sprite keeps its picture until the splash is gone.
    engine::TextureCache::instance().removeTextureForKey(kLogoPicture);
    engine::TextureCache::instance().removeTextureForKey(kSecondPicture);
}
