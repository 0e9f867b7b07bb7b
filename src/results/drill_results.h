#pragma once

#include <string>

#include "app/state_reporter.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "state/drill_records.h"

// The small layer over the game scene when a practice drill is done: the drill's name, its
// time, the drill's best, what the time did to it (a new best, or the gap), Retry and Quit.
class QRN_DrillResults : public engine::Layer, public StateReporter {
  public:
    // The same tags as the stop's results, so a bot presses Retry the same way.
    static constexpr int kTagRetry = 0;
    static constexpr int kTagQuit = 1;

    // `previousBest` is the drill's best before this time went in.
    static QRN_DrillResults* create(pitcrew::Drill drill, float time, float previousBest);

    void redirector(engine::Ref* sender);
    void describeState(nlohmann::json& out) const override;

  private:
    QRN_DrillResults() = default;
    bool initWith(pitcrew::Drill drill, float time, float previousBest);
    engine::LabelBMFont* addLabel(const std::string& text, float x, float y, float scale,
                                  const engine::Color3B& colour);

    pitcrew::Drill drill_ = pitcrew::Drill::Jack;
    std::string timeText_, bestText_, comparisonText_;
};
