// When a side counts as finished, and what the flip keeps.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "game/car.h"
#include "game_scenario.h"

namespace pitcrew::test {
namespace {

TEST(GameSide, WheelComesOffWhenTheLastOfLiftAndNutsIsDoneAndFuelIsNotNeeded) {
    GameScenario s;
    ASSERT_NO_FATAL_FAILURE(s.untilPlayable());
    QRN_SingleInGame& g = s.game();
    s.workAllNuts();  // all five off before the car is up
    EXPECT_FALSE(g.bWheelOff);
    EXPECT_EQ(s.car().wheel->getNumberOfRunningActions(), 0u);
    ASSERT_NO_FATAL_FAILURE(s.pumpJackToTop());
    EXPECT_TRUE(g.bWheelOff);
    s.frames(40);
    EXPECT_EQ(s.car().wheel->getOpacity(), 0);

    ASSERT_NO_FATAL_FAILURE(s.fitNewTire());
    EXPECT_EQ(s.car().wheel->getOpacity(), 255);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.nut(i)->taskState, kTaskStateActive);
    ASSERT_NO_FATAL_FAILURE(s.setAirgun(true));
    s.workAllNuts();
    // No fuel yet, and still the side is finished; the windshield waits for the other side.
    EXPECT_TRUE(s.task(kPitTaskDropJack)->isVisible());
    EXPECT_FALSE(g.windshieldLayer->isVisible());
    EXPECT_EQ(g.gasFillsDone, 0);
}

TEST(GameSide, CanHeldThroughTheFlipStaysInTheHand) {
    GameScenario s;
    ASSERT_NO_FATAL_FAILURE(s.untilPlayable());
    ASSERT_NO_FATAL_FAILURE(s.changeWheel());

    QRN_PitTask* can = s.task(kPitTaskGas);
    const engine::Vec2 finger = s.grabPoint(can);
    s.down(1, finger);
    s.move(1, finger + engine::Vec2(-60, 0));
    const engine::Vec2 held = can->getPosition();
    ASSERT_NO_FATAL_FAILURE(s.pressDropJack());
    ASSERT_NO_FATAL_FAILURE(s.waitForFlip());
    EXPECT_EQ(can->getPosition(), held);
    EXPECT_TRUE(can->bSelected);
    EXPECT_TRUE(s.game().bObjectTouched);
    s.up(1, finger + engine::Vec2(-60, 0));
    EXPECT_EQ(can->getPosition(), can->homePosition);
    // The first drop did not stop the clock.
    EXPECT_TRUE(s.game().bPitStarted);
}

}  // namespace
}  // namespace pitcrew::test
