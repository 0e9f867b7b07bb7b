// Holding, dragging and letting go of pit objects; the exit gesture.
#include <gtest/gtest.h>

#include <functional>

#include "app/loading_scene.h"
#include "engine/engine.h"
#include "game/car.h"
#include "game_scenario.h"
#include "state/shared_class.h"

namespace pitcrew::test {
namespace {

TEST(GameTouch, TwoFingersHoldTwoObjectsAndEachFollowsItsOwn) {
    GameScenario s;
    ASSERT_NO_FATAL_FAILURE(s.untilPlayable());
    QRN_PitTask* can = s.task(kPitTaskGas);
    QRN_PitTask* jack = s.task(kPitTaskJack);
    const engine::Vec2 canAt = can->getPosition(), jackAt = jack->getPosition();
    // Expected positions below are the object's start plus the finger's travel, so an object must
    // keep its offset from the finger and not jump its centre under it.
    const engine::Vec2 canFinger = s.grabPoint(can), jackFinger = s.grabPoint(jack);
    s.down(0, canFinger);
    s.down(1, jackFinger);
    ASSERT_TRUE(can->bSelected && jack->bSelected);

    s.moveAll({{0, canFinger + engine::Vec2(-50, 0)}, {1, jackFinger + engine::Vec2(0, -30)}});
    EXPECT_EQ(can->getPosition(), canAt + engine::Vec2(-50, 0));
    EXPECT_EQ(jack->getPosition(), jackAt + engine::Vec2(0, -30));

    // Travel is counted from the first grab: the jack's finger goes from 30 to 60 down, a total of
    // 60 and not 90, so the expected lift is 10 * 60 / 220, about 2.73. The can's finger rests, so
    // the can must not move.
    s.move(1, jackFinger + engine::Vec2(0, -60));
    EXPECT_EQ(can->getPosition(), canAt + engine::Vec2(-50, 0));
    EXPECT_EQ(jack->getPosition(), jackAt + engine::Vec2(0, -60));
    // Only downward finger travel pumps: 60 of the handle's 220 units.
    EXPECT_NEAR(s.car().getLiftValueOfCar(), 10 * 60.0f / 220, 1e-3f);
    EXPECT_TRUE(s.game().bGasInProgress && s.game().bJackInProgress);
}

// Each draggable object, let go before it reaches its target, goes back home.
struct ReleaseCase {
    const char* name;
    ePitTaskType type;
    // Runs once the game is playable and brings the object to where it can be grabbed; it does
    // nothing for objects in reach from the start.
    std::function<void(GameScenario&)> prepare;
    engine::Vec2 fingerTravel;
};

// GoogleTest prints a failing parameter through this operator; without it the report would fall
// back to the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const ReleaseCase& c) {
    return os << c.name;
}

// The wheel comes off only when the car is at the top and all five nuts are off, so both steps are
// needed. A fatal failure in either is noticed by the ASSERT_NO_FATAL_FAILURE around prepare.
void wheelOff(GameScenario& s) {
    s.pumpJackToTop();
    s.workAllNuts();
}

// A normal stop offers the windshield at the end of the second side, so the whole first side has
// to be played before it.
void windshieldOffered(GameScenario& s) {
    s.playFirstSide();
    s.playSecondSideUntilWindshield();
}

const ReleaseCase kReleases[] = {
    {"gas can", kPitTaskGas, [](GameScenario&) {}, {-120, -5}},
    {"jack", kPitTaskJack, [](GameScenario&) {}, {0, -50}},
    {"new tire", kPitTaskNewTire, wheelOff, {120, 10}},
    {"wiper", kPitTaskWiper, windshieldOffered, {-200, -60}},
    // Swept below y 260 the wiper sticks; released, it still goes home.
    {"frozen wiper", kPitTaskWiper, windshieldOffered, {-300, -320}},
};

class GameRelease : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(GameRelease, LetGoBeforeItsTargetItGoesHome) {
    const ReleaseCase& c = GetParam();
    GameScenario s;
    ASSERT_NO_FATAL_FAILURE(s.untilPlayable());
    ASSERT_NO_FATAL_FAILURE(c.prepare(s));
    QRN_PitTask* t = s.task(c.type);
    const engine::Vec2 from = s.grabPoint(t);
    // The drag also lifts the finger, so the checks below see the state after release. The travel
    // must end short of the target, or the object would snap there and be done.
    s.drag(from, from + c.fingerTravel, 12);

    EXPECT_FALSE(t->isDone());
    EXPECT_FALSE(t->bSelected);
    EXPECT_FALSE(t->activeTouch);
    EXPECT_EQ(t->getPosition(), t->homePosition);
    // The tire waits see-through until it is fitted, so letting go must also bring back its
    // waiting opacity.
    if (c.type == kPitTaskNewTire) {
        EXPECT_EQ(t->getOpacity(), QRN_PitTask::kWaitingTireOpacity);
    }
}

INSTANTIATE_TEST_SUITE_P(Objects, GameRelease, ::testing::ValuesIn(kReleases),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "gas can" becomes gas_can. The table runs as
                             // Objects/GameRelease, so the filter GameRelease.* picks only the
                             // plain tests below.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

TEST(GameRelease, DoneObjectLetGoStaysWhereItSnapped) {
    GameScenario s;
    ASSERT_NO_FATAL_FAILURE(s.untilPlayable());
    QRN_PitTask* can = s.task(kPitTaskGas);
    s.dragTaskTo(can, s.game().fillerTarget());
    EXPECT_TRUE(can->isDone());
    EXPECT_NE(can->getPosition(), can->homePosition);
    EXPECT_TRUE(s.game().bFillGas);
}

// A finger the system takes away, or lifted while the game is paused, lets go of what it
// held but works nothing under it.
TEST(GameRelease, CancelledOrPausedFingerDropsItsObjectWithoutWorkingANut) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "lifted while paused" : "cancelled");
        GameScenario s;
        ASSERT_NO_FATAL_FAILURE(s.untilPlayable());
        QRN_PitTask* jack = s.task(kPitTaskJack);
        QRN_PitTask* nut = s.nut(0);
        const engine::Vec2 finger = s.grabPoint(jack);
        s.down(0, finger);
        // Takes the jack off its home first; otherwise the later check that it is back there would
        // prove nothing.
        s.move(0, finger + engine::Vec2(0, -40));
        ASSERT_TRUE(jack->bSelected);

        if (paused) {
            engine::Director::instance().pause();
            // The finger ends on an idle nut with the gun in loosen mode, where an ordinary lift
            // would take the nut off.
            s.up(0, nut->getPosition());
            engine::Director::instance().resume();
        } else {
            s.cancel(0, nut->getPosition());
        }
        EXPECT_FALSE(jack->bSelected);
        EXPECT_FALSE(jack->activeTouch);
        EXPECT_EQ(jack->getPosition(), jack->homePosition);
        EXPECT_EQ(nut->taskState, kTaskStateIdle);
        EXPECT_FALSE(s.game().bLugWorkStarted);
    }
}

// While the game is paused a finger grabs nothing and drags nothing.
TEST(GamePause, AFingerBeginningOrMovingWhilePausedWorksNothing) {
    for (bool downWhilePaused : {true, false}) {
        SCOPED_TRACE(downWhilePaused ? "down while paused" : "moved while paused");
        GameScenario s;
        ASSERT_NO_FATAL_FAILURE(s.untilPlayable());
        QRN_PitTask* jack = s.task(kPitTaskJack);
        const engine::Vec2 finger = s.grabPoint(jack);
        engine::Director& director = engine::Director::instance();
        // One round pauses before the finger lands, so the jack is never held. The other grabs
        // first and pauses after, so the jack stays selected but must not follow the finger.
        if (downWhilePaused) director.pause();
        s.down(0, finger);
        director.pause();
        const engine::Vec2 before = jack->getPosition();
        s.move(0, finger + engine::Vec2(0, -120));
        EXPECT_EQ(jack->getPosition(), before);
        EXPECT_EQ(jack->bSelected, !downWhilePaused);
        director.resume();
        s.up(0, finger + engine::Vec2(0, -120));
        EXPECT_FALSE(jack->bSelected);
        EXPECT_EQ(jack->getPosition(), jack->homePosition);
        EXPECT_FALSE(s.game().bLugWorkStarted);
    }
}

TEST(GameExit, NeedsATouchThatBeginsAndEndsOnTheButton) {
    const struct {
        const char* name;
        bool beginOn, endOn;
    } cases[] = {
        {"begins and ends on the button", true, true},
        {"slides off", true, false},
        {"slides onto it", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameScenario s;
        ASSERT_NO_FATAL_FAILURE(s.untilPlayable());
        const engine::Rect box = s.game().exitButton->boundingBox();
        const engine::Vec2 on(box.midX(), box.midY());
        const engine::Vec2 off = on + engine::Vec2(0, -box.size.height);
        s.down(0, c.beginOn ? on : off);
        EXPECT_EQ(s.game().bExitPressed, c.beginOn);
        s.move(0, c.endOn ? on : off);
        s.up(0, c.endOn ? on : off);
        const bool leaves = c.beginOn && c.endOn;
        const auto& screens = engine::Director::instance().getRunningScene()->getChildren();
        // Leaving puts a QRN_Loading first among the running scene's children. The empty check
        // comes first because front() on an empty list is undefined.
        const bool loading =
            !screens.empty() && dynamic_cast<QRN_Loading*>(screens.front().get()) != nullptr;
        EXPECT_EQ(loading, leaves);
        EXPECT_EQ(QRN_SharedClass::sharedInstance()->nextScene == kNextSceneMainMenu, leaves);
    }
}

}  // namespace
}  // namespace pitcrew::test
