// A whole normal stop played through touches, from the car's arrival to the second
// drop-jack press and the drive-out.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "game/car.h"
#include "game/hud.h"
#include "game_scenario.h"
#include "state/shared_class.h"

namespace pitcrew::test {
namespace {

float secondsBetween(std::uint64_t from, std::uint64_t to) {
    return float(to - from) * GameScenario::kFrame;
}

constexpr float kClockSlack = 1e-3f;  // float sums of 1/60 over a few thousand frames

TEST(GameFullStop, PlayedThroughTouchesTheClockAndEveryObjectEndRight) {
    GameScenario s;
    ASSERT_NO_FATAL_FAILURE(s.playWholeStop());
    const QRN_SingleInGame& g = s.game();

    // The clock stopped at the second press; the sides add up to the total.
    EXPECT_FALSE(g.bPitStarted);
    EXPECT_EQ(g.totalTime, g.firstSideTime + g.secondSideTime);
    EXPECT_NEAR(g.totalTime, secondsBetween(s.playableFrame(), s.secondDropFrame), kClockSlack);
    // The first side runs on through the drop and flip: 0.75 s bounce plus 0.5 s wait.
    EXPECT_NEAR(g.firstSideTime, secondsBetween(s.playableFrame(), s.flipFrame), kClockSlack);
    EXPECT_NEAR(secondsBetween(s.firstDropFrame, s.flipFrame), 1.25f, 1.5f * GameScenario::kFrame);

    // Job timers: first touch, gas from the first grab to the end of the second fill, jack
    // while held until the top, lugs from the first tap on each side to the flip / the end.
    EXPECT_NEAR(g.reactionTime, secondsBetween(s.playableFrame(), s.firstTouchFrame), kClockSlack);
    EXPECT_NEAR(g.gasTime, secondsBetween(s.firstTouchFrame, s.gasDoneFrame), kClockSlack);
    EXPECT_NEAR(g.jackTime, float(s.jackFrames) * GameScenario::kFrame, kClockSlack);
    EXPECT_NEAR(g.lugTime,
                secondsBetween(s.lugStartFrame[0], s.flipFrame) +
                    secondsBetween(s.lugStartFrame[1], s.secondDropFrame),
                kClockSlack);
    EXPECT_FALSE(g.bGasInProgress || g.bJackInProgress);
    EXPECT_EQ(s.hud().timerText(), QRN_SharedClass::convertToTime(g.totalTime));

    EXPECT_TRUE(g.bFlippedSide && g.bWheelOff && g.bWindshieldDone && g.bDropJackPressed);
    EXPECT_EQ(g.gasFillsDone, 2);
    for (const auto& t : g.tasksArray) {
        SCOPED_TRACE(t->getPictureName());
        switch (t->taskType) {
            case kPitTaskDropJack:
                EXPECT_FALSE(t->isVisible());
                EXPECT_EQ(t->taskState, kTaskStateActive);
                break;
            case kPitTaskLugNut:
                EXPECT_TRUE(t->isDone());
                EXPECT_EQ(t->getOpacity(), 0);
                EXPECT_EQ(t->getPictureName(), "SP_LugNutGreen1.png");
                break;
            default:
                EXPECT_TRUE(t->isDone());
                break;
        }
    }
    EXPECT_EQ(s.car().wheel->getPictureName(), "SP_TireGreen.png");

    // Drop (0.75 s) and drive-out (2.25 s), then the end of the stop, once.
    s.frames(60 * 3 + 30);
    EXPECT_EQ(s.timesLogged("Display results"), 1);
    EXPECT_FALSE(g.isTouchEnabled());
    EXPECT_FALSE(g.exitButton->isVisible());
    EXPECT_FALSE(g.lugGunSprite->isVisible() || g.loosenButton->isVisible() ||
                 g.tightenButton->isVisible());
    EXPECT_FALSE(s.hud().gasBar->isVisible() || s.hud().gasCanIcon->isVisible());
    EXPECT_EQ(QRN_SharedClass::sharedInstance()->bestTimes[0], g.totalTime);

    RecordProperty("textureBytesBeforeFlip", std::to_string(s.bytesBeforeFlip));
    RecordProperty("textureBytesAfterFlip", std::to_string(s.bytesAfterFlip));
}

TEST(GameFullStop, SecondSideStandsAroundTheFlippedHub) {
    GameScenario s;
    ASSERT_NO_FATAL_FAILURE(s.playFirstSide());
    const QRN_SingleInGame& g = s.game();
    const engine::Vec2 hub = s.car().getFlippedTirePosition();

    EXPECT_FALSE(g.bWheelOff || g.bLugWorkStarted || g.bDropJackPressed);
    EXPECT_EQ(g.bgSprite->getPictureName(), "QRN_flippedBg.png");
    EXPECT_EQ(g.tireTarget(), hub);
    const QRN_PitTask* jack = s.task(kPitTaskJack);
    EXPECT_EQ(jack->taskState, kTaskStateIdle);
    EXPECT_EQ(jack->getPictureName(), "SP_JackLeft.png");
    EXPECT_EQ(jack->getPosition(),
              engine::Vec2(jack->getContentSize().width / 2.5f, g.winSize.height / 2));
    const engine::Vec2 ring(hub.x, hub.y + 48);
    EXPECT_EQ(s.nut(0)->getPosition(), ring);
    EXPECT_EQ(s.nut(2)->getPosition(), ring + engine::Vec2(-27, -92));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.nut(i)->taskState, kTaskStateActive);
    const QRN_PitTask* tire = s.task(kPitTaskNewTire);
    EXPECT_FALSE(tire->isVisible());
    EXPECT_EQ(tire->getPosition().y, hub.y);
    EXPECT_NEAR(tire->getPosition().x, hub.x + 1.15f * tire->getContentSize().width, 1e-3f);
    EXPECT_TRUE(s.task(kPitTaskWiper)->isFlipX());
    EXPECT_FALSE(s.task(kPitTaskGas)->isFlipX());
    // Outside the tutorial the windshield belongs to the end of the second side.
    EXPECT_FALSE(g.windshieldLayer->isVisible());
    // The rear body's other side is decoded from the drop on, not held through the first
    // side; apart from it the flip gives back at least what it brings.
    const engine::Texture* rearLeft =
        engine::TextureCache::instance().textureForKey("imgRearLeftOrvek.png");
    ASSERT_NE(rearLeft, nullptr);
    EXPECT_LE(s.bytesAfterFlip, s.bytesBeforeFlip + rearLeft->byteSize());
}

}  // namespace
}  // namespace pitcrew::test
