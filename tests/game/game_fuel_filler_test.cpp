// The fuel filler is where a player drags the can: onto the ring the car shows, with every
// finger on the screen, on either side and with the car down or up.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "engine/engine.h"
#include "game/car.h"
#include "game/hud.h"
#include "game_scenario.h"
#include "scene_shot.h"

namespace pitcrew::test {
namespace {

// The first side's jobs without the fuel, up to the flip: the fuel may all go in on the
// second side.
void playFirstSideWithoutFuel(GameScenario& s) {
    ASSERT_NO_FATAL_FAILURE(s.untilPlayable());
    ASSERT_NO_FATAL_FAILURE(s.changeWheel());
    ASSERT_NO_FATAL_FAILURE(s.pressDropJack());
    ASSERT_NO_FATAL_FAILURE(s.waitForFlip());
}

void reachSide(GameScenario& s, int side, bool carUp) {
    if (side == 2) {
        ASSERT_NO_FATAL_FAILURE(playFirstSideWithoutFuel(s));
    } else {
        ASSERT_NO_FATAL_FAILURE(s.untilPlayable());
    }
    if (carUp) {
        ASSERT_NO_FATAL_FAILURE(s.pumpJackToTop());
    }
    ASSERT_EQ(s.car().getLiftValueOfCar(), carUp ? QRN_Car::kMaxLift : 0);
}

struct Grab {
    const char* name;
    float depth;
};
const Grab kGrabs[] = {
    {"by its spout", GameScenario::kCanSpout},
    {"by its middle", GameScenario::kCanMiddle},
    {"near its bottom", GameScenario::kCanBottom},
};

TEST(GameFuelFiller, TheCanTakenAnywhereAndDroppedOnTheRingFills) {
    for (int side : {1, 2}) {
        for (bool carUp : {false, true}) {
            for (const Grab& grab : kGrabs) {
                SCOPED_TRACE(std::string("side ") + std::to_string(side) +
                             (carUp ? ", car up, " : ", car down, ") + grab.name);
                GameScenario s;
                ASSERT_NO_FATAL_FAILURE(reachSide(s, side, carUp));
                s.bringCanToRing(s.pointOnCan(grab.depth));
                EXPECT_TRUE(s.task(kPitTaskGas)->isDone());
                EXPECT_TRUE(s.game().bFillGas);
            }
        }
    }
}

TEST(GameFuelFiller, TheCanPushedUpStopsLevelWithTheFillerAndFillsSlidingOverIt) {
    for (bool carUp : {false, true}) {
        SCOPED_TRACE(carUp ? "car up" : "car down");
        GameScenario s;
        ASSERT_NO_FATAL_FAILURE(reachSide(s, 1, carUp));
        QRN_PitTask* can = s.task(kPitTaskGas);
        const engine::Vec2 ring = s.game().fillerTarget();
        const engine::Vec2 finger = s.pointOnCan(GameScenario::kCanBottom);
        // Straight up to the top edge: the can goes no higher than the filler (nor, with the
        // car down, than the screen's top edge).
        s.down(0, finger);
        s.move(0, engine::Vec2(finger.x, GameScenario::kTopRow));
        EXPECT_EQ(can->getPositionY(), std::max(640.0f, ring.y));
        EXPECT_FALSE(can->isDone());
        // Then along the top edge over the ring.
        s.move(0, engine::Vec2(ring.x, GameScenario::kTopRow));
        EXPECT_TRUE(can->isDone());
        s.up(0, engine::Vec2(ring.x, GameScenario::kTopRow));
    }
}

TEST(GameFuelFiller, SecondSidePlayedJackFirstWithTheCanByItsMiddleFinishesTheStop) {
    GameScenario s;
    // One fill on the first side; on the second the jack first, so that the second fill is
    // made with the car up and the filler's centre off the top edge.
    ASSERT_NO_FATAL_FAILURE(s.playWholeStop());
    s.frames(60 * 3 + 30);  // drop and drive-out
    EXPECT_EQ(s.game().gasFillsDone, 2);
    EXPECT_EQ(s.timesLogged("Display results"), 1);
}

bool dark(const std::array<int, 3>& c) {
    return c[0] >= 0 && c[0] < 60 && c[1] < 60 && c[2] < 60;
}
bool amber(const std::array<int, 3>& c) {
    return c[0] > 200 && c[1] > 120 && c[2] < 90;
}

TEST(GameFuelFiller, TheRingTheArrowAndTheSnapCentreAgreeOnBothSides) {
    for (int side : {1, 2}) {
        SCOPED_TRACE(side);
        GameScenario s;
        ASSERT_NO_FATAL_FAILURE(reachSide(s, side, false));
        const QRN_SingleInGame& g = s.game();
        const engine::Vec2 ring = g.fillerTarget();
        // The cap as the car shows it: its dark mouth on the snap centre, amber around it.
        SceneShot shot;
        ASSERT_TRUE(shot.ok());
        EXPECT_TRUE(dark(shot.at(ring)));
        EXPECT_TRUE(amber(shot.at(ring + engine::Vec2(-17, 0))));
        EXPECT_TRUE(amber(shot.at(ring + engine::Vec2(17, 0))));
        EXPECT_TRUE(amber(shot.at(ring + engine::Vec2(0, -17))));

        // The FUEL arrow stands under the ring, below the gauge strip.
        const engine::Rect arrow = g.fuelHint->boundingBox();
        EXPECT_TRUE(g.fuelHint->isVisible());
        EXPECT_EQ(arrow.midX(), ring.x);
        EXPECT_LT(arrow.maxY(), ring.y - 23);
        EXPECT_LT(arrow.maxY(), s.hud().gasCanIcon->boundingBox().minY());

        // The centre rides with the body when the jack lifts it.
        const float belowBody = g.car->rearBody->getPositionY() - ring.y;
        ASSERT_NO_FATAL_FAILURE(s.pumpJackToTop());
        EXPECT_EQ(g.car->rearBody->getPositionY() - g.fillerTarget().y, belowBody);
    }
}

TEST(GameFuelFiller, TheWiperNeverCoversTheArrow) {
    GameScenario s;
    ASSERT_NO_FATAL_FAILURE(s.playFirstSide());
    ASSERT_NO_FATAL_FAILURE(s.playSecondSideUntilWindshield());
    const QRN_SingleInGame& g = s.game();
    const QRN_PitTask* wiper = s.task(kPitTaskWiper);
    ASSERT_TRUE(g.windshieldLayer->isVisible() && wiper->isVisible());
    const bool arrowShown = g.fuelHint->isVisible();
    EXPECT_FALSE(arrowShown && g.fuelHint->boundingBox().intersects(wiper->worldBoundingBox()));
}

TEST(GameFuelFiller, TheArrowShowsOnlyWhileACanWaits) {
    GameScenario s;
    ASSERT_NO_FATAL_FAILURE(s.untilPlayable());
    const QRN_SingleInGame& g = s.game();
    EXPECT_TRUE(g.fuelHint->isVisible());
    s.bringCanToRing(s.pointOnCan(GameScenario::kCanMiddle));
    EXPECT_FALSE(g.fuelHint->isVisible());  // filling
    s.frames(60 * 5 + 2);
    EXPECT_TRUE(g.fuelHint->isVisible());  // the second can is back
    ASSERT_NO_FATAL_FAILURE(s.fillGas());
    EXPECT_FALSE(g.fuelHint->isVisible());  // no more fuel to bring
}

}  // namespace
}  // namespace pitcrew::test
