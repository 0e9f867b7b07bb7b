#pragma once

#include <string>
#include <vector>

#include "app/state_reporter.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "layout/vq_layout_item.h"

// The stored best times, best first, in red on a dark panel, with a button back to the menu.
class QRN_RecordsOrvek : public engine::Layer, public StateReporter {
  public:
    static constexpr int kTagMainMenu = 2;
    static constexpr int kTagPanel = 4;

    static engine::Scene* scene();
    static QRN_RecordsOrvek* create();
    ~QRN_RecordsOrvek() override;
    bool init() override;
    void initUI();
    VQEngine::LayoutList getLayoutItems() const;
    void redirector(engine::Ref* sender);
    void B2RMenuUp(engine::Ref* sender);

    // The texts of the listed rows, best first.
    std::vector<std::string> rowTexts() const;
    void describeState(nlohmann::json& out) const override;

  private:
    QRN_RecordsOrvek() = default;
    void addTimeRows();
};
