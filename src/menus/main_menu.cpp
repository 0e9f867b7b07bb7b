/*
 * Builds the hub screen from one layout table and sends each tap on to its destination. scene()
 * wraps a layer whose init() runs initUI(), which loads the sprite sheet, lets the scene manager
 * turn the table into pictures and a menu, and then adjusts two buttons and the sound switch. From
 * then on control arrives through redirector(), which picks a handler by the sender's tag.
 * Handlers talk to other screens through QRN_SharedClass, mainly nextScene and isSoundOn, and the
 * destructor gives the sheet back.
 */
#include "menus/main_menu.h"

#include <nlohmann/json.hpp>

#include "app/build_settings.h"
#include "app/loading_scene.h"
#include "app/quote_page.h"
#include "engine/analytics.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "layout/vq_scene_mgr.h"
#include "menus/about_screen.h"
#include "menus/menu_building.h"
#include "menus/records_screen.h"
#include "multiplayer/multiplayer_screen.h"
#include "state/shared_class.h"

namespace {
// This screen's sprite sheet: read when it opens, let go when it closes.
const char* const kSheet = "main_menu.plist";
const char* const kSheetPage = "main_menu.png";
const char* const kBackground = "imStock2.png";
const char* const kMenuMusic = "QRN_MenuBgSFX.mp3";

// A row's position is its tag, so the order here and eMainMenuTag must change together. The rows
// b2ButtonUp and b2ButtonDown are 1 and 2, and the button takes the index of its last image, hence
// kTagPitNow = 2. A row inserted above them would shift that tag and those after it. The images of
// one button must stay next to each other, normal one first.
const LayoutEntry kLayout[] = {
    {"imLogoMMIPhone.png", 143, 11},
    {"b2ButtonUpMMIPhone.png", 201, 115},
    {"b2ButtonDownMMIPhone.png", 213, 126},
    {"imPitNowMMIPhone.png", 209, 199},
    {"imAboutMMIPhone.png", 336, 275},
    {"b2AboutUpMMIPhone.png", 329, 224},
    {"b2AboutDownMMIPhone.png", 329, 224},
    // Lies just below the window; kept so the tags of the controls stay where they are.
    {"imQuilletMMIPhone.png", 277, 320},
    {"b2GetUpMMIPhone.png", 208, 239},
    {"b2GetDownMMIPhone.png", 208, 239},
    {"b2HowUpMMIPhone.png", 64, 129},
    {"b2HowDownMMIPhone.png", 73, 136},
    {"imHowMMIPhone.png", 59, 187},
    {"imMultiplayerMMIPhone.png", 351, 189},
    {"b2MultiplayerUpMMIPhone.png", 359, 130},
    {"b2MultiplayerDownMMIPhone.png", 359, 130},
    {"imRecordsMMIPhone.png", 114, 275},
    {"b2RecordsUpMMIPhone.png", 113, 223},
    {"b2RecordsDownMMIPhone.png", 113, 223},
    {"t2SoundOnMMIPhone.png", 8, 8},
    {"t2SoundOFFMMIPhone.png", 8, 8},
    {"imCrew.png", 131, 36},
    {"b1MainExit.png", 425, 5},
};
// 23 rows, passed to the scene manager as the exclusive end of the range.
constexpr int kItemCount = sizeof kLayout / sizeof kLayout[0];

void replaceWith(engine::Scene* scene) {
    engine::Director::instance().replaceScene(scene);
}
}  // namespace

engine::Scene* QRN_MainMenuOrvek::scene() {
    engine::Scene* scene = engine::Scene::create();
    // If no layer could be made, the caller still gets a scene, but an empty one.
    if (QRN_MainMenuOrvek* layer = create()) scene->addChild(layer);
    return scene;
}

QRN_MainMenuOrvek* QRN_MainMenuOrvek::create() {
    return createAndInit(new QRN_MainMenuOrvek());
}

void QRN_MainMenuOrvek::preloadPictures() {
    // Covers only the picture files; the frames inside the page become known when initUI() reads
    // the plist.
    engine::TextureCache::instance().preload({kBackground, kSheetPage});
}

QRN_MainMenuOrvek::~QRN_MainMenuOrvek() {
    // The counterpart of addSpriteFramesWithFile in initUI(); without it the frames would outlive
    // the screen.
    releaseScreenSheet(this, kSheet);
}

bool QRN_MainMenuOrvek::init() {
    if (!Layer::init()) return false;
    initUI();
    // Taps reach the controls through the menu, not the layer.
    setTouchEnabled(false);
    return true;
}

void QRN_MainMenuOrvek::initUI() {
    QRN_SharedClass* shared = QRN_SharedClass::sharedInstance();
    // Coming back through the loading screen the music starts over; on the first visit it
    // is still playing from the splash.
    if (shared->nextScene == kNextSceneMainMenu) {
        engine::Audio::instance().playBackgroundMusic(kMenuMusic, true);
    }
    // Passing through the hub ends multiplayer mode, so a game started from here does not inherit
    // it from an earlier visit.
    shared->isMultiplayer = false;

    // Added before the layout's pictures, which share its z of 0, so that it lies behind them.
    addWindowBackground(this, kBackground);

    VQEngine::LayoutList items = getLayoutItems();
    // Must come before the scene manager runs: sprites are looked up by frame name first, and
    // without the sheet the names would be tried as separate image files.
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheet);
    VQEngine::VQSceneMgr::initSpritesInNode([this](engine::Ref* sender) { redirector(sender); },
                                            "QRN_MainMenuOrvek", this, items, 0, kItemCount);
    engine::log("hellowwz : %i", static_cast<int>(items.size()));

    // These two captions stand apart from their buttons; the words answer a tap too.
    engine::Node* menu = getChildByTag(VQEngine::VQSceneMgr::kMenuTag);
    // There is no menu if the scene manager stopped at an incomplete button group; the screen then
    // shows its pictures without controls.
    if (menu) {
        const struct {
            int caption, button;
        } joins[] = {{kTagHowToPlayCaption, kTagHowToPlay}, {kTagRecordsCaption, kTagRecords}};
        // Two tag spaces are in play: buttons are children of the menu, captions are children of
        // this layer. Tag 11 is therefore looked up in the menu and tag 12 here. A failed lookup
        // or cast gives null, which joinCaptionToButton ignores.
        for (const auto& j : joins)
            joinCaptionToButton(dynamic_cast<engine::MenuItem*>(menu->getChildByTag(j.button)),
                                getChildByTag(j.caption));
    }

    // The switch starts on its first picture; after muting, it must show sound off.
    if (engine::MenuItemToggle* toggle = soundToggle()) {
        // Index 0 is the sound-on picture and 1 the sound-off picture, following their order in
        // the table.
        toggle->setSelectedIndex(shared->isSoundOn ? 0 : 1);
    }
}

VQEngine::LayoutList QRN_MainMenuOrvek::getLayoutItems() const {
    engine::log("winSizes : %f", engine::Director::instance().getWinSize().width);
    return makeLayoutList(kLayout);
}

// Null also when the item under kTagSound is not a toggle, so callers have to test the result.
engine::MenuItemToggle* QRN_MainMenuOrvek::soundToggle() const {
    engine::Node* menu = getChildByTag(VQEngine::VQSceneMgr::kMenuTag);
    if (!menu) return nullptr;
    return dynamic_cast<engine::MenuItemToggle*>(menu->getChildByTag(kTagSound));
}

void QRN_MainMenuOrvek::redirector(engine::Ref* sender) {
    // The cast is unchecked and relies on the sender being a node, which holds because the scene
    // manager passes the tapped button itself.
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    engine::log("senderTag : %d", tag);
    switch (tag) {
        case kTagPitNow:
            B2PitNowUp(sender);
            break;
        case kTagAbout:
            B2About(sender);
            break;
        case kTagGetAQuote:
            B2GetAQuote(sender);
            break;
        case kTagHowToPlay:
            B2HowToPlayUp(sender);
            break;
        case kTagMultiplayer:
            B2Multiplayer(sender);
            break;
        case kTagRecords:
            B2Records(sender);
            break;
        case kTagSound:
            T2SoundDown(sender);
            break;
        case kTagExit:
            engine::log("end analytics");
            // The session is closed before the director is told to end, while the application is
            // still running normally.
            engine::Analytics::instance().endSession();
            engine::Director::instance().end();
            break;
        default:
            break;
    }
}

void QRN_MainMenuOrvek::B2PitNowUp(engine::Ref*) {
    engine::Analytics::instance().logEvent("PIT_NOW", true);
    // The destination goes into shared state before the loading scene is created, so it is already
    // there whenever that scene looks.
    QRN_SharedClass::sharedInstance()->nextScene = kNextSceneNormalGame;
    replaceWith(QRN_Loading::scene());
}

void QRN_MainMenuOrvek::B2About(engine::Ref*) {
    // About, like multiplayer and records, opens directly instead of through the loading scene,
    // and nextScene keeps its old value.
    setTouchEnabled(false);
    unscheduleAllCallbacks();
    replaceWith(QRN_AboutOrvek::scene());
}

void QRN_MainMenuOrvek::B2GetAQuote(engine::Ref*) {
    engine::Analytics::instance().logEvent("GET_A_QUOTE", true);
    pitcrew::openQuotePage(pitcrew::buildQuoteUrl());
}

void QRN_MainMenuOrvek::B2HowToPlayUp(engine::Ref*) {
    QRN_SharedClass::sharedInstance()->nextScene = kNextSceneTutorial;
    replaceWith(QRN_Loading::scene());
}

void QRN_MainMenuOrvek::B2Multiplayer(engine::Ref*) {
    engine::Analytics::instance().logEvent("MULTI_PLAYER", false);
    replaceWith(QRN_Multiplayer::scene());
}

void QRN_MainMenuOrvek::B2Records(engine::Ref*) {
    setTouchEnabled(false);
    unscheduleAllCallbacks();
    replaceWith(QRN_RecordsOrvek::scene());
}

// Flips the flag and sets both volumes from it: with sound on, a tap gives false and volume 0. The
// music is silenced rather than stopped, so the next tap needs no restart. The switch's picture is
// not set here; only initUI() does that, from the same flag.
void QRN_MainMenuOrvek::T2SoundDown(engine::Ref*) {
    QRN_SharedClass* shared = QRN_SharedClass::sharedInstance();
    shared->isSoundOn = !shared->isSoundOn;
    engine::log("toggling sound : %d", shared->isSoundOn ? 1 : 0);
    const float volume = shared->isSoundOn ? 1.0f : 0.0f;
    engine::Audio& audio = engine::Audio::instance();
    audio.setBackgroundMusicVolume(volume);
    audio.setEffectsVolume(volume);
}

void QRN_MainMenuOrvek::describeState(nlohmann::json& out) const {
    // Without a switch the key is left out altogether rather than given a default.
    if (engine::MenuItemToggle* toggle = soundToggle()) {
        out["soundToggleIndex"] = toggle->getSelectedIndex();
    }
}
