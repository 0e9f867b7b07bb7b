// What a touch on a lug nut does, and the airgun that decides it.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "game/pictures.h"
#include "game_scenario.h"

namespace pitcrew::test {
namespace {

struct LugCase {
    ePitTaskState state;
    bool wheelOff, tighten;
    ePitTaskState stateAfter;
    const char* pictureAfter;
    int wrongTaps;
    bool lugWorkStarted;
};

std::ostream& operator<<(std::ostream& os, const LugCase& c) {
    return os << "state " << c.state << (c.wheelOff ? ", wheel off" : ", wheel on")
              << (c.tighten ? ", tighten" : ", loosen");
}

const char* const kNut = "SP_LugNut.png";
const char* const kRed = "SP_LugNutRed1.png";
const char* const kGreen = "SP_LugNutGreen1.png";

const LugCase kLugRules[] = {
    // Done nuts ignore every tap, even before the wheel is off.
    {kTaskStateDone, false, false, kTaskStateDone, kNut, 0, false},
    {kTaskStateDone, true, true, kTaskStateDone, kNut, 0, false},
    // Wheel on, loosen: off it comes, red or not.
    {kTaskStateIdle, false, false, kTaskStateDone, kNut, 0, true},
    {kTaskStateActive, false, false, kTaskStateDone, kNut, 0, true},
    {kTaskStateWrongTool, false, false, kTaskStateDone, kRed, 0, true},
    // Wheel on, tighten: wrong tool, once per nut.
    {kTaskStateIdle, false, true, kTaskStateWrongTool, kRed, 1, true},
    {kTaskStateActive, false, true, kTaskStateWrongTool, kRed, 1, true},
    {kTaskStateWrongTool, false, true, kTaskStateWrongTool, kRed, 0, true},
    // Wheel off, tighten: tightened, red or not.
    {kTaskStateIdle, true, true, kTaskStateDone, kGreen, 0, false},
    {kTaskStateActive, true, true, kTaskStateDone, kGreen, 0, false},
    {kTaskStateWrongTool, true, true, kTaskStateDone, kGreen, 0, false},
    // Wheel off, loosen: wrong tool, once per nut.
    {kTaskStateIdle, true, false, kTaskStateWrongTool, kRed, 1, false},
    {kTaskStateActive, true, false, kTaskStateWrongTool, kRed, 1, false},
    {kTaskStateWrongTool, true, false, kTaskStateWrongTool, kRed, 0, false},
};

class GameLugRules : public ::testing::TestWithParam<LugCase> {};

TEST_P(GameLugRules, ATapOnANutActsByItsStateTheWheelAndTheMode) {
    const LugCase& c = GetParam();
    GameScenario s;
    ASSERT_NO_FATAL_FAILURE(s.untilPlayable());
    QRN_SingleInGame& g = s.game();
    QRN_PitTask* nut = s.nut(1);
    nut->taskState = c.state;
    if (c.state == kTaskStateWrongTool) pitcrew::showFrame(nut, kRed);
    g.bWheelOff = c.wheelOff;
    g.bTightenMode = c.tighten;

    const engine::Vec2 at = nut->getPosition();
    s.tap(at + engine::Vec2(12, -12));  // anywhere within 20 of its centre
    s.frames(40);                       // a loosened nut has dropped and faded by now

    EXPECT_EQ(nut->taskState, c.stateAfter);
    EXPECT_EQ(nut->getPictureName(), c.pictureAfter);
    EXPECT_EQ(g.wrongToolCount, c.wrongTaps);
    EXPECT_EQ(g.bLugWorkStarted, c.lugWorkStarted);
    EXPECT_TRUE(g.bObjectTouched);
    const bool removed = !c.wheelOff && !c.tighten && c.state != kTaskStateDone;
    EXPECT_EQ(nut->getPosition(), removed ? engine::Vec2(at.x, 50) : at);
    EXPECT_EQ(nut->getOpacity(), removed ? 0 : 255);
    // The first nut off brings the new tire, see-through.
    EXPECT_EQ(s.task(kPitTaskNewTire)->isVisible(), removed);
    for (int other : {0, 2, 3, 4}) EXPECT_EQ(s.nut(other)->taskState, kTaskStateIdle);
}

INSTANTIATE_TEST_SUITE_P(Table, GameLugRules, ::testing::ValuesIn(kLugRules));

class GameAirgun : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(s.untilPlayable()); }
    void tapCentre(const engine::Node* node) {
        const engine::Rect box = node->boundingBox();
        s.tap(engine::Vec2(box.midX(), box.midY()));
    }
    // The mode buttons sit over the gun's middle; its top end is the gun's own.
    void tapGun() {
        const engine::Rect box = s.game().lugGunSprite->boundingBox();
        s.tap(engine::Vec2(box.midX(), box.maxY() - 8));
    }
    GameScenario s;
};

TEST_F(GameAirgun, ButtonsSetTheModeAndTheGunToggles) {
    QRN_SingleInGame& g = s.game();
    const struct {
        const engine::Node* control;  // null: the gun
        bool modeAfter;
    } taps[] = {{g.loosenButton, false}, {g.tightenButton, true}, {g.tightenButton, true},
                {nullptr, false},        {nullptr, true},         {g.loosenButton, false}};
    for (const auto& t : taps) {
        if (t.control)
            tapCentre(t.control);
        else
            tapGun();
        EXPECT_EQ(g.bTightenMode, t.modeAfter);
        // The button whose picture ends in Down marks the mode in use.
        EXPECT_EQ(g.loosenButton->getPictureName(),
                  t.modeAfter ? "SP_LoosenUp.png" : "SP_LoosenDown.png");
        EXPECT_EQ(g.tightenButton->getPictureName(),
                  t.modeAfter ? "SP_TightenDown.png" : "SP_TightenUp.png");
    }
}

TEST_F(GameAirgun, FifthWrongNutShowsTheHintUntilTheNextModeChange) {
    QRN_SingleInGame& g = s.game();
    tapCentre(g.tightenButton);
    for (int i = 0; i < 4; ++i) s.tap(s.nut(i)->getPosition());
    s.tap(s.nut(0)->getPosition());  // a red nut is not counted again
    EXPECT_EQ(g.wrongToolCount, 4);
    EXPECT_FALSE(g.switchGunHint->isVisible());

    s.tap(s.nut(4)->getPosition());
    EXPECT_EQ(g.wrongToolCount, 5);
    EXPECT_TRUE(g.switchGunHint->isVisible());
    tapCentre(g.tightenButton);  // the mode in use: no change, the hint stays
    EXPECT_TRUE(g.switchGunHint->isVisible());
    tapCentre(g.loosenButton);
    EXPECT_FALSE(g.switchGunHint->isVisible());
    EXPECT_EQ(g.wrongToolCount, 5);
}

// The count behind the hint starts again when the wheel comes off, when the new tire is on and
// when the first side's drop-jack button is pressed.
TEST_F(GameAirgun, WrongTapsAreForgottenWhenTheWheelComesOffWhenTheTireIsFittedAndAtTheDrop) {
    QRN_SingleInGame& g = s.game();
    s.setAirgun(true);
    s.tap(s.nut(0)->getPosition());
    s.tap(s.nut(1)->getPosition());
    ASSERT_EQ(g.wrongToolCount, 2);
    s.setAirgun(false);
    s.pumpJackToTop();
    s.workAllNuts();
    ASSERT_TRUE(g.bWheelOff);
    EXPECT_EQ(g.wrongToolCount, 0) << "when the wheel came off";

    g.wrongToolCount = 3;  // as if taps had been counted since
    s.fitNewTire();
    ASSERT_EQ(s.task(kPitTaskNewTire)->taskState, kTaskStateDone);
    EXPECT_EQ(g.wrongToolCount, 0) << "when the tire was fitted";

    // Loosening the refitted nuts is the wrong tool; tightened, the side is done.
    s.tap(s.nut(0)->getPosition());
    s.tap(s.nut(1)->getPosition());
    ASSERT_EQ(g.wrongToolCount, 2);
    s.setAirgun(true);
    s.workAllNuts();
    ASSERT_NO_FATAL_FAILURE(s.pressDropJack());
    EXPECT_EQ(g.wrongToolCount, 0) << "when the first side's drop-jack button was pressed";
}

TEST_F(GameAirgun, AFingerSlidOntoANutAndLiftedThereWorksIt) {
    QRN_PitTask* nut = s.nut(3);
    const engine::Vec2 at = nut->getPosition();
    s.drag(at + engine::Vec2(0, -60), at, 6);
    EXPECT_EQ(nut->taskState, kTaskStateDone);
    EXPECT_TRUE(s.game().bLugWorkStarted);
}

TEST_F(GameAirgun, HiddenGunIgnoresTheSwitch) {
    QRN_SingleInGame& g = s.game();
    g.lugGunSprite->setVisible(false);
    g.switchAirgun(true);
    EXPECT_FALSE(g.bTightenMode);
}

}  // namespace
}  // namespace pitcrew::test
