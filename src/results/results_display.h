#pragma once

#include <array>

#include "app/state_reporter.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/ref.h"
#include "layout/vq_layout_item.h"

// The overlay over the game scene after a single-player stop: the total in large red digits,
// six partial times in green, Retry and Quit.
class QRN_ResultsDisplay : public engine::Layer, public StateReporter {
  public:
    static constexpr int kTimeCount = 7;
    static constexpr int kTagRetry = 0;
    static constexpr int kTagQuit = 1;

    static QRN_ResultsDisplay* create();
    bool init() override;

    // Summary artwork, the two buttons and the seven labels.
    void initUIForSPMode();
    VQEngine::LayoutList getLayoutItems() const;
    void setLabelsForNormalMode();
    // Seven times in seconds: total, first side, second side, lug nuts, jack, gas, reaction.
    void updateLabelStrings(const float* times);
    // "NEW BEST" when `total` takes the table's top, else the gap to `previousBest` (the
    // top before the total went in), in a line of its own under the stopwatch.
    void showBestComparison(float total, float previousBest);
    static constexpr int kTagBestComparison = 41;

    void redirector(engine::Ref* sender);
    void b2Retry(engine::Ref* button);
    void b2Quit(engine::Ref* button);

    const engine::LabelBMFont* timeLabel(int index) const { return timeLabels[index]; }
    const engine::LabelBMFont* bestComparisonLabel() const { return comparisonLabel; }
    void describeState(nlohmann::json& out) const override;

  private:
    QRN_ResultsDisplay() = default;
    std::array<engine::LabelBMFont*, kTimeCount> timeLabels{};  // owned by labelLayer
    engine::Layer* labelLayer = nullptr;                        // owned as a child
    engine::LabelBMFont* comparisonLabel = nullptr;             // owned by labelLayer
};
