#include "app/loading_scene.h"

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "game/single_in_game.h"
#include "game/stop_pictures.h"
#include "layout/window_fit.h"
#include "menus/main_menu.h"
#include "menus/records_screen.h"
#include "state/shared_class.h"

namespace {
const char* const kLoadingPicture = "imLoading.png";

ePitGameType drillGameType(int nextScene) {
    switch (nextScene) {
        case kNextSceneDrillGas:
            return kPitGameSkillGas;
        case kNextSceneDrillTire:
            return kPitGameSkillTire;
        default:
            return kPitGameSkillJack;
    }
}
}  // namespace

engine::Scene* QRN_Loading::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (QRN_Loading* layer = create()) scene->addChild(layer);
    return scene;
}

QRN_Loading* QRN_Loading::create() {
    return createAndInit(new QRN_Loading());
}

bool QRN_Loading::init() {
    if (!Layer::init()) return false;
    winSize_ = engine::Director::instance().getWinSize();
    // The next scene loads its pictures afresh, so the last screen's memory is given back.
    engine::SpriteFrameCache::instance().removeSpriteFrames();
    engine::TextureCache::instance().removeAllTextures();
    engine::LabelBMFont::purgeCachedFonts();
    engine::log("loading initUI");
    initUI();
    return true;
}

void QRN_Loading::onEnter() {
    Layer::onEnter();
    // The screen before still holds its pictures through the frame after the one that replaced
    // it (measured: a menu's 4 MB); the next screen's decodes start after that, so the two
    // screens' pictures are not held together. The picture stays up long enough either way.
    framesBeforePreload_ = 1;
    schedule("preload", [this](float) {
        if (framesBeforePreload_-- > 0) return;
        unschedule("preload");
        preloadNextScene();
    });
}

void QRN_Loading::initUI() {
    if (engine::Sprite* picture = engine::Sprite::create(kLoadingPicture)) {
        pitcrew::fitToWindow(picture);
        addChild(picture, 0);
    }
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kShowSeconds),
        engine::CallFunc::create([this] { runNextScene(); }),
    }));
}

void QRN_Loading::preloadNextScene() {
    // This picture stays up long enough for the next screen's pictures to be decoded on the
    // worker threads, so the frame that builds that screen finds them ready.
    switch (QRN_SharedClass::sharedInstance()->nextScene) {
        case kNextSceneMainMenu:
            QRN_MainMenuOrvek::preloadPictures();
            break;
        case kNextSceneNormalGame:
        case kNextSceneMultiplayerTurn:
        case kNextSceneDrillJack:
        case kNextSceneDrillGas:
        case kNextSceneDrillTire:
            pitcrew::preloadStopPictures(false);
            break;
        case kNextSceneTutorial:
            pitcrew::preloadStopPictures(true);
            break;
        default:
            break;
    }
}

void QRN_Loading::runNextScene() {
    unscheduleAllCallbacks();
    engine::log("going to next scene");

    engine::Director& director = engine::Director::instance();
    QRN_SharedClass* shared = QRN_SharedClass::sharedInstance();
    switch (shared->nextScene) {
        case kNextSceneMainMenu:
            // A pause taken during the game must not outlive the way back to the menu.
            director.resume();
            director.replaceScene(QRN_MainMenuOrvek::scene());
            break;
        case kNextSceneRecords:
            director.resume();
            director.replaceScene(QRN_RecordsOrvek::scene());
            break;
        case kNextSceneNormalGame:
            engine::log("spNormal");
            shared->isTutorial = false;
            shared->isMultiplayer = false;
            director.replaceScene(QRN_SingleInGame::scene());
            break;
        case kNextSceneTutorial:
            shared->isTutorial = true;
            shared->isMultiplayer = false;
            director.replaceScene(QRN_SingleInGame::tutorial());
            break;
        case kNextSceneMultiplayerTurn:
            // A turn is an ordinary stop; only the flag changes how it ends.
            engine::log("Multiplayer");
            shared->isTutorial = false;
            shared->isMultiplayer = true;
            director.replaceScene(QRN_SingleInGame::scene());
            break;
        case kNextSceneDrillJack:
        case kNextSceneDrillGas:
        case kNextSceneDrillTire:
            shared->isTutorial = false;
            shared->isMultiplayer = false;
            director.replaceScene(QRN_SingleInGame::scene(drillGameType(shared->nextScene)));
            break;
        default:
            // Nobody chose a scene: the picture stays.
            return;
    }
    // The next scene never shows this picture; the sprite keeps it until the swap.
    engine::TextureCache::instance().removeTextureForKey(kLoadingPicture);
}
