#pragma once

#include <string>

#include "app/state_reporter.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "state/drill_records.h"

// The small layer over the game scene when a practice drill is over: the drill's name, its
// time, the drill's best, what the time did to it (a new best, the same, or the gap) or that
// the time ran out before the job was done, Retry and Quit.
class QRN_DrillResults : public engine::Layer, public StateReporter {
  public:
    // The same tags as the stop's results, so a bot presses Retry the same way.
    static constexpr int kTagRetry = 0;
    static constexpr int kTagQuit = 1;

    static constexpr const char* kTimeUpText = "Time's up";

    // `previousBest` is the drill's best before this time went in; `finished` is false when
    // the time ran out first (the time then went nowhere).
    static QRN_DrillResults* create(pitcrew::Drill drill, float time, float previousBest,
                                    bool finished = true);

    void redirector(engine::Ref* sender);
    void describeState(nlohmann::json& out) const override;

  private:
    QRN_DrillResults() = default;
    bool initWith(pitcrew::Drill drill, float time, float previousBest, bool finished);
    engine::LabelBMFont* addLabel(const std::string& text, float x, float y, float scale,
                                  const engine::Color3B& colour);

    pitcrew::Drill drill_ = pitcrew::Drill::Jack;
    std::string timeText_, bestText_, comparisonText_;
};
