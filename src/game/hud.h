#pragma once

#include <string>

#include "engine/label.h"
#include "engine/layer.h"
#include "engine/ref.h"
#include "engine/sprite.h"

// The pit stop's heads-up display: the clock at the bottom left and the fuel gauge at the
// top right. The game scene writes the texts and shows or hides the gauge.
class QRN_Hud : public engine::Layer {
  public:
    static constexpr float kFillSeconds = 5.0f;
    // The tutorial is not timed; the clock says so instead.
    static constexpr const char* kTutorialTimerText = "TUTORIAL";

    static QRN_Hud* create();
    bool init() override;
    ~QRN_Hud() override;

    void initUI();
    // Grows the bar from its present width to full width over the fill time.
    void setGasBarScale();
    // Empties the bar at once and shows the second can.
    void switchGasCan();

    // The four gauge elements together: the bar, the can, the frame and the percentage.
    void setGaugeVisible(bool visible);
    void setTimerText(const std::string& text);
    void setPercentText(const std::string& text);
    std::string timerText() const;
    std::string percentText() const;

    engine::RefPtr<engine::LabelBMFont> timerLabel;
    engine::LabelTTF* gasPercentLabel = nullptr;
    engine::Sprite* gasCanIcon = nullptr;
    engine::Sprite* gasGaugeFrame = nullptr;
    engine::Sprite* gasBar = nullptr;

  private:
    QRN_Hud() = default;
};
