// The stop's stopwatch: what it shows and the 300-second limit.
#include <gtest/gtest.h>

#include "game/hud.h"
#include "game_scenario.h"
#include "state/shared_class.h"

namespace pitcrew::test {
namespace {

TEST(GameClock, ShowsNothingBeforeTheCarParksThenRuns) {
    GameScenario s;
    EXPECT_EQ(s.hud().timerText(), "  00.000");
    EXPECT_EQ(s.game().totalTime, QRN_SingleInGame::kNotMeasured);
    ASSERT_NO_FATAL_FAILURE(s.untilPlayable());
    EXPECT_EQ(s.game().totalTime, 0);
    EXPECT_EQ(s.game().gasTime, 0);
    s.frames(60);
    EXPECT_NEAR(s.game().totalTime, 1.0f, 1e-4f);
    EXPECT_EQ(s.hud().timerText(), QRN_SharedClass::convertToTime(s.game().totalTime));
    // Nothing has been touched yet, so the whole time so far is reaction time.
    EXPECT_EQ(s.game().totalTime, s.game().reactionTime);
}

TEST(GameClock, TimeRunsOutInTheFrameTheTotalFirstExceedsTheLimit) {
    GameScenario s;
    ASSERT_NO_FATAL_FAILURE(s.untilPlayable());
    QRN_SingleInGame& g = s.game();
    float before = g.totalTime;
    // Steps one frame at a time and keeps the total from before each step; the bound of 301
    // seconds stops the loop if the limit never takes effect.
    for (int i = 0; i < 60 * 301 && g.bPitStarted; ++i) {
        before = g.totalTime;
        s.frames(1);
    }
    ASSERT_FALSE(g.bPitStarted);
    // Together with the next check this pins the frame: the total was still within the limit one
    // frame before the stop ended.
    EXPECT_LE(before, 300.0f);
    EXPECT_GT(g.totalTime, 300.0f);
    EXPECT_EQ(s.world().timesLogged("Display results"), 1);
    EXPECT_TRUE(g.bObjectTouched);
    EXPECT_FALSE(g.isTouchEnabled());
    EXPECT_EQ(QRN_SharedClass::sharedInstance()->bestTimes[0], g.totalTime);
    EXPECT_EQ(s.hud().timerText(), QRN_SharedClass::convertToTime(g.totalTime));
    EXPECT_TRUE(s.world().audio().currentMusic().empty());

    const float frozen = g.totalTime;
    s.frames(600);  // the car never leaves, nothing ends twice
    EXPECT_EQ(g.totalTime, frozen);
    EXPECT_EQ(s.world().timesLogged("Display results"), 1);
}

// The limit is exclusive. Calling timeStats directly with 0.5, which a float holds exactly, takes
// 299.5 to precisely 300 and the stop goes on; the next call makes 300.5 and ends it.
TEST(GameClock, ExactlyTheLimitIsNotYetOver) {
    GameScenario s;
    ASSERT_NO_FATAL_FAILURE(s.untilPlayable());
    QRN_SingleInGame& g = s.game();
    g.firstSideTime = 299.5f;
    g.timeStats(0.5f);
    EXPECT_EQ(g.totalTime, 300.0f);
    EXPECT_TRUE(g.bPitStarted);
    g.timeStats(0.5f);
    EXPECT_FALSE(g.bPitStarted);
}

// The clock still runs in a tutorial, and the time limit depends on it, but the display keeps its
// fixed text and the job timers stay at kNotMeasured.
TEST(GameClock, TutorialShowsNoTimeAndLeavesTheJobTimersUnmeasured) {
    GameScenario s(true);
    EXPECT_EQ(s.hud().timerText(), QRN_Hud::kTutorialTimerText);
    EXPECT_EQ(s.game().countdownSprite, nullptr);
    ASSERT_NO_FATAL_FAILURE(s.untilPlayable());
    s.frames(30);
    EXPECT_EQ(s.hud().timerText(), QRN_Hud::kTutorialTimerText);
    EXPECT_GT(s.game().totalTime, 0);
    for (float t : {s.game().jackTime, s.game().lugTime, s.game().gasTime})
        EXPECT_EQ(t, QRN_SingleInGame::kNotMeasured);
}

}  // namespace
}  // namespace pitcrew::test
