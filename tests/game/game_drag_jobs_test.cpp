// How each dragged object may move while held, and the fuel fill.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "game/car.h"
#include "game/hud.h"
#include "game_scenario.h"

namespace pitcrew::test {
namespace {

class GameDragJobs : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(s.untilPlayable()); }
    GameScenario s;
};

TEST_F(GameDragJobs, GasCanStaysInTheStripAlongTheTop) {
    QRN_PitTask* can = s.task(kPitTaskGas);
    const engine::Vec2 finger = s.grabPoint(can), at = can->getPosition();
    s.down(0, finger);
    s.move(0, finger + engine::Vec2(-40, -200));
    const float lowest = 640 - can->getContentSize().height / 2.2f;
    EXPECT_EQ(can->getPosition(), engine::Vec2(at.x - 40, lowest));
    s.move(0, finger + engine::Vec2(-40, -190));  // and up again from there
    EXPECT_EQ(can->getPosition(), engine::Vec2(at.x - 40, lowest + 10));
}

TEST_F(GameDragJobs, JackPumpsOnlyOnDownwardTravelShorterThanItsWholeStroke) {
    QRN_PitTask* jack = s.task(kPitTaskJack);
    const engine::Vec2 finger = s.grabPoint(jack);
    const float x = jack->getPositionX();
    s.down(0, finger);
    const struct {
        float fingerY, jackY, lift;
    } moves[] = {
        {finger.y - 220, 220, 0},                 // one jump of the whole stroke: noise
        {finger.y, 320, 0},                       // up again: never lowers, never lifts
        {finger.y + 200, 320, 0},                 // the handle stops at its top
        {finger.y - 19, 220, 10 * 219.0f / 220},  // the longest stroke that counts
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.fingerY);
        s.move(0, engine::Vec2(finger.x, m.fingerY));
        EXPECT_EQ(jack->getPosition(), engine::Vec2(x, m.jackY));
        EXPECT_NEAR(s.car().getLiftValueOfCar(), m.lift, 1e-4f);
    }
}

TEST_F(GameDragJobs, NewTireWaitsUntilTheOldWheelIsOff) {
    QRN_PitTask* tire = s.task(kPitTaskNewTire);
    const engine::Vec2 home = tire->getPosition();
    s.dragTaskTo(tire, s.game().tireTarget(), 12, false);
    EXPECT_EQ(tire->getPosition(), home);
    EXPECT_FALSE(tire->isDone());
}

TEST_F(GameDragJobs, WiperSweptPastItsLinesSticksUntilLetGo) {
    QRN_SingleInGame& g = s.game();
    g.windshieldLayer->setVisible(true);  // as the second side would offer it
    QRN_PitTask* wiper = s.task(kPitTaskWiper);
    const engine::Vec2 finger = s.grabPoint(wiper);
    s.down(0, finger);
    s.move(0, finger + engine::Vec2(0, -310));  // to y 250: below the 260 line
    EXPECT_EQ(wiper->getPosition(), engine::Vec2(840, 250));
    s.move(0, finger + engine::Vec2(-600, -250));
    EXPECT_EQ(wiper->getPosition(), engine::Vec2(840, 250));
    s.up(0, finger + engine::Vec2(-600, -250));
    EXPECT_EQ(wiper->getPosition(), engine::Vec2(840, 560));
}

TEST_F(GameDragJobs, FuelFillsForFiveSecondsThenTheCanComesBackForTheSecondFill) {
    QRN_SingleInGame& g = s.game();
    QRN_PitTask* can = s.task(kPitTaskGas);
    s.dragTaskTo(can, g.fillerTarget(), 1, false);  // one move: it snaps, then one frame
    ASSERT_TRUE(can->isDone());
    EXPECT_EQ(can->getPictureName(), "SP_GasGlowing.png");
    EXPECT_TRUE(g.bFillGas);
    EXPECT_EQ(s.hud().percentText(), "1%");  // the bar is still empty on the first frame
    s.up(0, g.fillerTarget());

    int frames = 1;
    while (g.bFillGas && frames < 400) {
        s.frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 300, 1);
    EXPECT_EQ(g.gasFillsDone, 1);
    EXPECT_EQ(s.hud().percentText(), "0%");  // the gauge is ready for the second can
    EXPECT_TRUE(g.bGasInProgress);           // the gas timer runs on until the second fill
    EXPECT_EQ(can->taskState, kTaskStateActive);
    EXPECT_EQ(can->getPictureName(), "imSPGas.png");
    EXPECT_EQ(can->getPosition(), can->homePosition);
    EXPECT_EQ(can->getOpacity(), 255);
    EXPECT_EQ(s.hud().gasCanIcon->getPictureName(), "SP_GasCan2.png");
    EXPECT_EQ(s.hud().gasBar->getScaleX(), 0);

    // Until the flip the filler is still this side's: both fills can be made here.
    ASSERT_NO_FATAL_FAILURE(s.fillGas());
    EXPECT_EQ(g.gasFillsDone, 2);
    EXPECT_EQ(s.hud().percentText(), "100%");
    EXPECT_FALSE(g.bGasInProgress);
}

}  // namespace
}  // namespace pitcrew::test
