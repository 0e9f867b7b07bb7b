#include "menus/records_screen.h"

#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "layout/vq_scene_mgr.h"
#include "menus/main_menu.h"
#include "menus/menu_building.h"
#include "state/shared_class.h"

namespace {
// This screen's sprite sheet: read when it opens, let go when it closes.
const char* const kSheet = "record_menu.plist";
const LayoutEntry kLayout[] = {
    {"imMainmenuRecordsiPhone.png", 61, 28},     {"b2MainMenuUpRecordsiPhone.png", 26, 20},
    {"b2MainMenuDownRecordsiPhone.png", 26, 20}, {"imLogoRecordsiPhone.png", 366, 18},
    {"imBlackRecordsiPhone.png", 245, 101},      {"imTowerRecordsiPhone.png", 210, 70},
    {"imLogo2RecordsiPhone.png", 222, 73},       {"imTimesRecordsiPhone.png", 311, 84},
    {"imRecordsRecordsiPhone.png", 195, 22},
};
constexpr int kItemCount = sizeof kLayout / sizeof kLayout[0];
constexpr std::uint8_t kPanelOpacity = 199;

// Rows sit a quarter of the way into the panel, the first with its bottom at 80 % of the
// panel's height, each next one nine tenths of a row lower.
constexpr float kRowX = 0.25f;
constexpr float kFirstRowY = 0.8f;
constexpr float kRowStep = 0.9f;
constexpr float kRowScale = 0.8f;
const engine::Color3B kRowColour(255, 0, 0);
const char* const kRowFont = "QRN_Font.fnt";
}  // namespace

engine::Scene* QRN_RecordsOrvek::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (QRN_RecordsOrvek* layer = create()) scene->addChild(layer);
    return scene;
}

QRN_RecordsOrvek::~QRN_RecordsOrvek() {
    releaseScreenSheet(this, kSheet);
}

QRN_RecordsOrvek* QRN_RecordsOrvek::create() {
    return createAndInit(new QRN_RecordsOrvek());
}

bool QRN_RecordsOrvek::init() {
    if (!Layer::init()) return false;
    initUI();
    return true;
}

void QRN_RecordsOrvek::initUI() {
    addWindowBackground(this, "imStock2.png");
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheet);
    VQEngine::LayoutList items = getLayoutItems();
    VQEngine::VQSceneMgr::initSpritesInNode([this](engine::Ref* sender) { redirector(sender); },
                                            "QRN_RecordsOrvek", this, items, 0, kItemCount);
    if (engine::Node* panel = getChildByTag(kTagPanel)) panel->setOpacity(kPanelOpacity);
    addTimeRows();
}

void QRN_RecordsOrvek::addTimeRows() {
    QRN_SharedClass* shared = QRN_SharedClass::sharedInstance();
    shared->loadValuesFromSaveFile();
    engine::Node* panel = getChildByTag(kTagPanel);
    if (!panel) return;

    // The table is ascending with its empty slots last, so the list ends at the first one.
    int listed = 0;
    while (listed < QRN_SharedClass::kBestTimeSlots &&
           shared->bestTimes[listed] < QRN_SharedClass::kEmptySlot) {
        ++listed;
    }

    const engine::Size panelSize = panel->boundingBox().size;
    for (int i = 0; i < listed; ++i) {
        const std::string text = QRN_SharedClass::convertToTime(shared->bestTimes[i]);
        engine::LabelBMFont* row = engine::LabelBMFont::create(text, kRowFont);
        if (!row) return;
        row->setColor(kRowColour);
        row->setAnchorPoint(engine::Vec2(0, 0));
        row->setScale(kRowScale);
        panel->addChild(row);
        const float rowHeight = row->boundingBox().size.height;
        row->setPosition(kRowX * panelSize.width,
                         kFirstRowY * panelSize.height - float(i) * kRowStep * rowHeight);
    }
}

VQEngine::LayoutList QRN_RecordsOrvek::getLayoutItems() const {
    return makeLayoutList(kLayout);
}

void QRN_RecordsOrvek::redirector(engine::Ref* sender) {
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    engine::log("record redirector : %d", tag);
    if (tag == kTagMainMenu) B2RMenuUp(sender);
}

void QRN_RecordsOrvek::B2RMenuUp(engine::Ref*) {
    unscheduleAllCallbacks();
    setTouchEnabled(false);
    // The main menu loads its pictures again rather than finding this screen's leftovers.
    engine::TextureCache::instance().removeAllTextures();
    engine::Director::instance().replaceScene(QRN_MainMenuOrvek::scene());
}

std::vector<std::string> QRN_RecordsOrvek::rowTexts() const {
    std::vector<std::string> texts;
    const engine::Node* panel = getChildByTag(kTagPanel);
    if (!panel) return texts;
    for (const auto& child : panel->getChildren()) {
        if (auto* label = dynamic_cast<const engine::TextLabel*>(child.get())) {
            texts.push_back(label->getString());
        }
    }
    return texts;
}

void QRN_RecordsOrvek::describeState(nlohmann::json& out) const {
    out["recordRows"] = rowTexts();
}
