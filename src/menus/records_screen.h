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
    // The practice drills' buttons, in the column left of the table.
    static constexpr int kTagDrillJack = 40;
    static constexpr int kTagDrillGas = 41;
    static constexpr int kTagDrillTire = 42;
    static constexpr int kTagDrillMenu = 43;
    // Plays back the kept best stop; only there while one is kept.
    static constexpr int kTagWatchBest = 44;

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
    // Each drill's listed best times, as shown, keyed by the drill's name.
    const std::vector<std::vector<std::string>>& drillRowTexts() const { return drillRows_; }
    void startDrill(int tag);
    // Plays the kept best stop's replay; nothing it does reaches the records.
    void watchBest();
    void describeState(nlohmann::json& out) const override;

  private:
    QRN_RecordsOrvek() = default;
    void addTimeRows();
    void addDrills();
    void addWatchBest(engine::Node* menu);
    std::vector<std::vector<std::string>> drillRows_;
};
