#pragma once

#include "app/state_reporter.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "layout/vq_layout_item.h"

// The hub screen: pit stop, how to play, multiplayer, records, about, the quote page, the
// sound switch and exit, all reporting to one redirector by tag.
class QRN_MainMenuOrvek : public engine::Layer, public StateReporter {
  public:
    // Tags under which the controls reach the redirector (the index of their last image).
    enum eMainMenuTag {
        kTagPitNow = 2,
        kTagAbout = 6,
        kTagGetAQuote = 9,
        kTagHowToPlay = 11,
        kTagHowToPlayCaption = 12,
        kTagMultiplayer = 15,
        kTagRecordsCaption = 16,
        kTagRecords = 18,
        kTagSound = 20,
        kTagExit = 22,
    };

    static engine::Scene* scene();
    static QRN_MainMenuOrvek* create();
    // Starts decoding the menu's pictures, for a screen shown before it.
    static void preloadPictures();
    ~QRN_MainMenuOrvek() override;
    bool init() override;
    void initUI();
    VQEngine::LayoutList getLayoutItems() const;
    void redirector(engine::Ref* sender);

    void B2PitNowUp(engine::Ref* sender);
    void B2About(engine::Ref* sender);
    void B2GetAQuote(engine::Ref* sender);
    void B2HowToPlayUp(engine::Ref* sender);
    void B2Multiplayer(engine::Ref* sender);
    void B2Records(engine::Ref* sender);
    void T2SoundDown(engine::Ref* sender);

    // The sound switch, or null before the menu is built.
    engine::MenuItemToggle* soundToggle() const;
    void describeState(nlohmann::json& out) const override;

  private:
    QRN_MainMenuOrvek() = default;
};
