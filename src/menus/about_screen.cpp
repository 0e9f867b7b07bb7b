/*
 * Shows the credits screen and leads back to the main menu. Opening adds the background, loads the
 * sprite sheet and hands the layout table to the scene manager, which fills the layer. A tap
 * returns through redirector, where the tag picks the handler. Closing empties the layer before
 * its sheet is let go.
 */
#include "menus/about_screen.h"

#include "engine/director.h"
#include "engine/log.h"
#include "engine/sprite_frame_cache.h"
#include "layout/vq_scene_mgr.h"
#include "menus/main_menu.h"
#include "menus/menu_building.h"

namespace {
// This screen's sprite sheet: read when it opens, let go when it closes.
const char* const kSheet = "about_menu.plist";
// Row order sets the tags: the panel in row 1, counting from 0, is kTagPanel, and the button of
// rows 3 and 4 answers as kTagMainMenu, 4.
const LayoutEntry kLayout[] = {
    {"imLogoAboutiPhone.png", 366, 18},        {"imBlackAboutiPhone.png", 141, 65},
    {"imMainmenuAboutiPhone.png", 61, 28},     {"b2MainMenuUpAboutiPhone.png", 26, 20},
    {"b2MainMenuDownAboutiPhone.png", 26, 20}, {"imAboutAboutiPhone.png", 208, 22},
    {"imConceptAboutiPhone.png", 173, 83},     {"imZefraAboutiPhone.png", 191, 100},
    {"imCodingAboutiPhone.png", 182, 148},     {"imScoreAboutiPhone.png", 202, 258},
    {"imMollutAboutiPhone.png", 198, 180},     {"imVelquistAboutiPhone.png", 191, 163},
    {"imKeshAboutiPhone.png", 220, 197},       {"imTarrowAboutiPhone.png", 205, 273},
};
constexpr int kItemCount = sizeof kLayout / sizeof kLayout[0];
// The stock background shows faintly through the panel.
constexpr std::uint8_t kPanelOpacity = 199;
}  // namespace

engine::Scene* QRN_AboutOrvek::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (QRN_AboutOrvek* layer = create()) scene->addChild(layer);
    return scene;
}

QRN_AboutOrvek::~QRN_AboutOrvek() {
    releaseScreenSheet(this, kSheet);
}

QRN_AboutOrvek* QRN_AboutOrvek::create() {
    return createAndInit(new QRN_AboutOrvek());
}

bool QRN_AboutOrvek::init() {
    if (!Layer::init()) return false;
    winSize_ = engine::Director::instance().getWinSize();
    initUI();
    return true;
}

void QRN_AboutOrvek::initUI() {
    addWindowBackground(this, "imStock2.png");
    // Must come before the build, which looks up each picture in the loaded sheets.
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheet);
    VQEngine::LayoutList items = getLayoutItems();
    VQEngine::VQSceneMgr::initSpritesInNode([this](engine::Ref* sender) { redirector(sender); },
                                            "QRN_AboutOrvek", this, items, 0, kItemCount);
    // Possible only after the build has tagged the panel.
    if (engine::Node* panel = getChildByTag(kTagPanel)) panel->setOpacity(kPanelOpacity);
}

VQEngine::LayoutList QRN_AboutOrvek::getLayoutItems() const {
    return makeLayoutList(kLayout);
}

void QRN_AboutOrvek::redirector(engine::Ref* sender) {
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    engine::log("about redirector : %d", tag);
    if (tag == kTagMainMenu) B2MainMenu(sender);
}

void QRN_AboutOrvek::B2MainMenu(engine::Ref*) {
    // Nothing scheduled or touched should reach this layer once the change of scene is asked for.
    unscheduleAllCallbacks();
    setTouchEnabled(false);
    engine::Director::instance().replaceScene(QRN_MainMenuOrvek::scene());
}
