#pragma once

#include "engine/layer.h"
#include "engine/scene.h"
#include "layout/vq_layout_item.h"

// The credits on a dark panel, with one button back to the main menu.
class QRN_AboutOrvek : public engine::Layer {
  public:
    static constexpr int kTagMainMenu = 4;
    static constexpr int kTagPanel = 1;

    static engine::Scene* scene();
    static QRN_AboutOrvek* create();
    ~QRN_AboutOrvek() override;
    bool init() override;
    void initUI();
    VQEngine::LayoutList getLayoutItems() const;
    void redirector(engine::Ref* sender);
    void B2MainMenu(engine::Ref* sender);

  private:
    QRN_AboutOrvek() = default;
    engine::Size winSize_;
};
