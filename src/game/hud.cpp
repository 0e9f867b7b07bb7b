/*
 * Builds the display over the pit scene and updates it: a clock, and a gauge made of can, frame,
 * bar and percentage. init runs initUI, which places the pieces from the window's size and from
 * one another, so the can has to exist before the rest of the gauge; the setters then change the
 * nodes made there. The bar shows its fill through its horizontal scale, 0 for empty and 1 for
 * full. The labels can be null and are tested before use, while the sprites are not, since
 * spriteFromFrame answers a missing frame with a blank sprite.
 */
#include "game/hud.h"

#include "engine/actions.h"
#include "engine/director.h"
#include "game/pictures.h"

namespace {
const char* const kFirstCanFrame = "SP_GasCan1.png";
const char* const kSecondCanFrame = "SP_GasCan2.png";
const char* const kGaugeFrame = "SP_GasEmpty.png";
const char* const kBarFrame = "SP_GasBar.png";
const char* const kTimerFont = "QRN_Font.fnt";
const char* const kTimerStartText = "  00.000";
const char* const kPercentFont = "Arial";
const char* const kPercentStartText = "  0%";
const char* const kPercentAfterSwitch = "0%";
constexpr float kPercentFontSize = 15;
const engine::Color3B kTimerColour(255, 0, 0);

constexpr float kGaugeOffsetFromCan = 21;
constexpr double kTimerXDivisor = 1.4;
constexpr float kTimerY = 30;
constexpr float kTimerScale = 0.85f;
constexpr float kPercentXDivisor = 4;
// The 15-unit font drawn twice its size: capitals about 21 units tall, readable on a phone.
constexpr float kPercentScale = 2;
}  // namespace

QRN_Hud* QRN_Hud::create() {
    return createAndInit(new QRN_Hud());
}

QRN_Hud::~QRN_Hud() = default;

bool QRN_Hud::init() {
    if (!Layer::init()) return false;
    initUI();
    return true;
}

void QRN_Hud::initUI() {
    const engine::Size win = engine::Director::instance().getWinSize();

    gasCanIcon = pitcrew::spriteFromFrame(kFirstCanFrame);
    const engine::Size can = gasCanIcon->getContentSize();
    // Half the can's size is taken off because the position is that of its centre: in a 480 by 320
    // window a 40 by 60 can goes to (460, 290), flush with the corner.
    gasCanIcon->setPosition(win.width - can.width / 2, win.height - can.height / 2);
    addChild(gasCanIcon, 1);

    gasGaugeFrame = pitcrew::spriteFromFrame(kGaugeFrame);
    gasGaugeFrame->setPosition(gasCanIcon->getPositionX() + kGaugeOffsetFromCan,
                               gasCanIcon->getPositionY());
    addChild(gasGaugeFrame, 0);

    // Anchored on its left edge, the bar grows to the right from the gauge's left end.
    gasBar = pitcrew::spriteFromFrame(kBarFrame);
    gasBar->setAnchorPoint(engine::Vec2(0, 0.5f));
    gasBar->setScale(1.0f);
    // Half the unscaled width to the left of the frame's centre, so the full bar ends up centred:
    // 60 wide around x = 400, it spans 370 to 430.
    gasBar->setPosition(gasGaugeFrame->getPositionX() - gasBar->getContentSize().width / 2,
                        gasGaugeFrame->getPositionY());
    gasBar->setScaleX(0);
    addChild(gasBar, 0);

    timerLabel = engine::LabelBMFont::create(kTimerStartText, kTimerFont);
    if (timerLabel) {
        timerLabel->setColor(kTimerColour);
        const double width = timerLabel->getContentSize().width;
        // Worked out once from the start text, before scaling; a width of 140 gives x = 100. Later
        // texts do not move the label.
        timerLabel->setPosition(float(width / kTimerXDivisor), kTimerY);
        timerLabel->setScale(kTimerScale);
        addChild(timerLabel, 0);
    }

    gasPercentLabel = engine::LabelTTF::create(kPercentStartText, kPercentFont, kPercentFontSize);
    if (gasPercentLabel) {
        // A start text 40 wide puts the right edge 10 units in from the screen's edge. With the
        // anchor on that edge, longer texts grow to the left.
        gasPercentLabel->setPosition(
            win.width - gasPercentLabel->getContentSize().width / kPercentXDivisor,
            gasCanIcon->getPositionY());
        gasPercentLabel->setAnchorPoint(engine::Vec2(1, 0.5f));
        gasPercentLabel->setScale(kPercentScale);
        addChild(gasPercentLabel, 1);
    }
}

void QRN_Hud::setGasBarScale() {
    // The duration does not depend on the present width, so a bar starting at 0.5 grows at half
    // the speed of one starting at 0.
    gasBar->runAction(engine::ScaleTo::create(kFillSeconds, 1.0f, 1.0f));
}

void QRN_Hud::switchGasCan() {
    // A fill still running would write its own scale on the next step and undo the reset, so it is
    // stopped first.
    gasBar->stopAllActions();
    gasBar->setScaleX(0);
    pitcrew::showFrame(gasCanIcon, kSecondCanFrame);
    setPercentText(kPercentAfterSwitch);
}

void QRN_Hud::setGaugeVisible(bool visible) {
    gasBar->setVisible(visible);
    gasCanIcon->setVisible(visible);
    gasGaugeFrame->setVisible(visible);
    if (gasPercentLabel) gasPercentLabel->setVisible(visible);
}

void QRN_Hud::setTimerText(const std::string& text) {
    if (timerLabel) timerLabel->setString(text);
}

void QRN_Hud::setPercentText(const std::string& text) {
    if (gasPercentLabel) gasPercentLabel->setString(text);
}

std::string QRN_Hud::timerText() const {
    return timerLabel ? timerLabel->getString() : "";
}

std::string QRN_Hud::percentText() const {
    return gasPercentLabel ? gasPercentLabel->getString() : "";
}
