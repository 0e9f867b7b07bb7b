// The practice drills: one job of the first side, laid out alone, timed from the clock's
// start to the job's end, with its own best three apart from the table of whole stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "app/loading_scene.h"
#include "engine/engine.h"
#include "game/car.h"
#include "game/hud.h"
#include "game/lug_ring.h"
#include "game_scenario.h"
#include "menus/records_screen.h"
#include "results/best_comparison.h"
#include "results/drill_results.h"
#include "state/drill_records.h"
#include "state/shared_class.h"

namespace pitcrew::test {
namespace {

// The marker is 1000000, far above any measured time, so an ascending sort puts empty slots last
// and `storedBest < E` means a real time was given.
constexpr float E = QRN_SharedClass::kEmptySlot;

// Looks only among the game layer's direct children and returns null while no results overlay is
// up, so the tests use it both to prove the drill is still running and to prove it has ended. The
// child list keeps ownership, so the pointer must not be kept across a Retry.
QRN_DrillResults* drillResults(const QRN_SingleInGame& g) {
    for (const auto& child : g.getChildren())
        if (auto* r = dynamic_cast<QRN_DrillResults*>(child.get())) return r;
    return nullptr;
}

// A multiset ignores order but keeps count: the tire drill must have exactly five lug nuts and one
// tire, which a plain set would reduce to two entries.
std::multiset<int> taskTypes(const QRN_SingleInGame& g) {
    std::multiset<int> types;
    for (const auto& t : g.tasksArray) types.insert(t->taskType);
    return types;
}

// One drill's expected layout and the play that finishes it. `allButLast` must leave the clock
// running and `last` must stop it, because the test checks the state between the two calls.
struct DrillCase {
    ePitGameType type;
    Drill drill;
    std::multiset<int> objects;
    bool gunShown, gaugeShown;
    // Everything but the job's last step, then the last step.
    std::function<void(GameScenario&)> allButLast, last;
};

TEST(GameDrills, EachLaysOutItsJobAloneAndStopsTheClockWhenTheJobIsDone) {
    const DrillCase cases[] = {
        {kPitGameSkillJack,
         Drill::Jack,
         {kPitTaskJack},
         false,
         false,
         [](GameScenario&) {},
         [](GameScenario& s) { s.pumpJackToTop(); }},
        {kPitGameSkillGas,
         Drill::Gas,
         {kPitTaskGas},
         false,
         true,
         [](GameScenario& s) {
             // Reaching the filler starts the fuel. A fill lasts about 300 frames, so the 240 run
             // here leaves roughly 60 for the last step.
             s.dragTaskTo(s.task(kPitTaskGas), s.game().fillerTarget());
             ASSERT_TRUE(s.game().bFillGas);
             s.frames(60 * 4);  // fuel still flowing
         },
         [](GameScenario& s) {
             // The 120-frame cap is about twice what is left of the fill, so a fill that never
             // ends fails the later checks instead of hanging the test.
             for (int i = 0; i < 120 && s.game().bFillGas; ++i) s.frames(1);
         }},
        {kPitGameSkillTire,
         Drill::Tire,
         {kPitTaskLugNut, kPitTaskLugNut, kPitTaskLugNut, kPitTaskLugNut, kPitTaskLugNut,
          kPitTaskNewTire},
         true,
         false,
         [](GameScenario& s) {
             // The order matters: the old wheel has to be off before the new tire can be fitted,
             // and the nuts are worked again only after that. Four of the five are tapped here,
             // leaving nut 4 as the step that ends the drill.
             s.workAllNuts();
             ASSERT_TRUE(s.game().bWheelOff) << "the lifted car's wheel did not come off";
             s.fitNewTire();
             s.setAirgun(true);
             for (int i = 0; i < kLugNutCount - 1; ++i) s.tap(s.nut(i)->getPosition());
         },
         [](GameScenario& s) { s.tap(s.nut(kLugNutCount - 1)->getPosition()); }},
    };
    for (const DrillCase& c : cases) {
        SCOPED_TRACE(drillName(c.drill));
        GameScenario s(c.type);
        // Started like a stop: the countdown runs while the car drives in.
        ASSERT_NE(s.game().countdownSprite, nullptr);
        // A fatal assertion inside a helper returns only from that helper. This wrapper makes the
        // test stop too, instead of playing on in a scene that is not ready.
        ASSERT_NO_FATAL_FAILURE(s.untilPlayable());
        QRN_SingleInGame& g = s.game();
        EXPECT_EQ(g.gameType, c.type);
        EXPECT_TRUE(g.bPitStarted);
        EXPECT_EQ(taskTypes(g), c.objects);
        EXPECT_EQ(g.lugGunSprite->isVisible(), c.gunShown);
        EXPECT_EQ(s.hud().gasBar->isVisible(), c.gaugeShown);
        // The FUEL arrow only where there is a can to bring.
        EXPECT_EQ(g.fuelHint->isVisible(), c.type == kPitGameSkillGas);
        if (c.type == kPitGameSkillTire) {
            EXPECT_EQ(s.car().getLiftValueOfCar(), 30.0f) << "the tire drill's car is not up";
        }

        ASSERT_NO_FATAL_FAILURE(c.allButLast(s));
        EXPECT_TRUE(g.bPitStarted) << "the drill ended before its job";
        EXPECT_EQ(drillResults(g), nullptr);
        ASSERT_NO_FATAL_FAILURE(c.last(s));
        // Taken before any further frames are run, so that it marks the end of the job and not of
        // the wait below.
        const std::uint64_t doneFrame = s.frameCount();

        EXPECT_FALSE(g.bPitStarted);
        // The clock is checked against an independent count of frames since play began. The slack
        // of 2.5 frames accepts a difference of two whole frames but not three.
        EXPECT_NEAR(g.totalTime, float(doneFrame - s.playableFrame()) * GameScenario::kFrame,
                    2.5f * GameScenario::kFrame);
        // No drop-jack button, no flip, no second fill: the drill is over here.
        EXPECT_FALSE(g.bFlippedSide);
        // In a whole stop the first fill sends the can home, active again for a second one. Here
        // the same fill must leave it done.
        if (c.type == kPitGameSkillGas) {
            EXPECT_EQ(g.gasFillsDone, 1);
            EXPECT_TRUE(s.task(kPitTaskGas)->isDone()) << "the can came back for a second fill";
        }
        ASSERT_NE(drillResults(g), nullptr);
        EXPECT_FALSE(g.isTouchEnabled());
        EXPECT_FALSE(g.exitButton->isVisible());
        // Four more seconds give a clock that still runs, or a second results overlay, the chance
        // to show itself.
        s.frames(60 * 4);
        EXPECT_EQ(g.totalTime, float(g.firstSideTime)) << "the clock ran on after the job";
        EXPECT_EQ(s.timesLogged("Display results"), 1);

        // Its own best three, and nothing in the table of whole stops.
        EXPECT_EQ(loadDrillBest(c.drill)[0], g.totalTime);
        const engine::Settings& settings = engine::Settings::instance();
        // Absent keys show that nothing was saved for whole stops. The table in memory is checked
        // as well, since a time could be put there without reaching the store.
        EXPECT_FALSE(settings.hasKey("bHasSavedRecords"));
        EXPECT_FALSE(settings.hasKey("bestTime0"));
        EXPECT_EQ(QRN_SharedClass::sharedInstance()->bestTimes[0], E);
    }
}

// Gives the first child of the running scene, or null when there is no scene or it is empty. A
// dynamic_cast of null is null, so callers need no check of their own, but they must ask again
// after each scene change.
engine::Node* runningScreen() {
    engine::Scene* running = engine::Director::instance().getRunningScene();
    return running && !running->getChildren().empty() ? running->getChildren().front().get()
                                                      : nullptr;
}

TEST(GameDrills, RetryStartsTheSameDrillAtOnceWithTheCarInTheBoxAndKeepsTheCountdown) {
    for (ePitGameType type : {kPitGameSkillJack, kPitGameSkillTire}) {
        SCOPED_TRACE(int(type));
        GameScenario s(type);
        ASSERT_NO_FATAL_FAILURE(s.untilPlayable());
        // Position and lift are read once the car has parked and before any work, because pumping
        // the jack changes the lift. The retried drill must start from these same values.
        const float parkedX = s.car().getPositionX();
        const float lift = s.car().getLiftValueOfCar();
        if (type == kPitGameSkillJack) {
            ASSERT_NO_FATAL_FAILURE(s.pumpJackToTop());
        } else {
            s.workAllNuts();
            s.fitNewTire();
            s.setAirgun(true);
            s.workAllNuts();
        }
        ASSERT_NE(drillResults(s.game()), nullptr);
        // Copied now because Retry replaces the scene; the game is fetched again after the tap for
        // the same reason.
        const float firstTime = s.game().totalTime;

        s.tap({370, 205});  // Retry
        // No loading screen and no drive-in: the drill's scene, the car where it parked, the
        // countdown running, and the clock 5 s later.
        ASSERT_NE(dynamic_cast<QRN_SingleInGame*>(runningScreen()), nullptr);
        QRN_SingleInGame& g = s.game();
        EXPECT_EQ(g.gameType, type);
        EXPECT_EQ(drillResults(g), nullptr);
        EXPECT_EQ(s.car().getPositionX(), parkedX);
        ASSERT_NE(g.countdownSprite, nullptr);
        EXPECT_TRUE(g.countdownSprite->isVisible());
        const std::uint64_t retried = s.frameCount();
        ASSERT_NO_FATAL_FAILURE(s.untilPlayable());
        EXPECT_NEAR(float(s.playableFrame() - retried) * GameScenario::kFrame, 5.0f,
                    1.5f * GameScenario::kFrame);
        EXPECT_EQ(s.car().getPositionX(), parkedX);
        EXPECT_EQ(s.car().getLiftValueOfCar(), lift);
        EXPECT_EQ(s.car().wheel->getPictureName(), "imgSPTire.png");

        // And it plays as the first run did.
        if (type == kPitGameSkillJack) {
            ASSERT_NO_FATAL_FAILURE(s.pumpJackToTop());
            ASSERT_NE(drillResults(s.game()), nullptr);
            // Both runs must be kept, best first, so slot 1 holds the slower: 4.0 then 3.5 would
            // give 3.5, 4.0, empty. Had the first time been lost, slot 1 would read as empty.
            EXPECT_EQ(loadDrillBest(Drill::Jack)[1], std::max(firstTime, s.game().totalTime));
        }
    }
}

TEST(GameDrills, QuitGoesBackToTheRecordsScreenThroughTheLoadingScreen) {
    GameScenario s(kPitGameSkillJack);
    ASSERT_NO_FATAL_FAILURE(s.untilPlayable());
    ASSERT_NO_FATAL_FAILURE(s.pumpJackToTop());
    ASSERT_NE(drillResults(s.game()), nullptr);
    s.tap({590, 205});  // Quit
    EXPECT_NE(dynamic_cast<QRN_Loading*>(runningScreen()), nullptr);
    // Runs the loading screen's whole showing time at 60 frames a second, plus two frames for
    // rounding and the change of scene.
    s.frames(int(QRN_Loading::kShowSeconds * 60) + 2);
    EXPECT_NE(dynamic_cast<QRN_RecordsOrvek*>(runningScreen()), nullptr);
}

TEST(GameDrills, AJobUnfinishedAtTheTimeLimitEndsTheDrillOnceKeepsNoTimeAndSaysSo) {
    struct Case {
        float storedBest;
        const char* bestLine;
    };
    for (const Case& c : {Case{E, "NO TIME YET"}, Case{7.5f, "BEST 07.500"}}) {
        SCOPED_TRACE(c.bestLine);
        GameScenario s(kPitGameSkillJack);
        // Stored before play starts, so the overlay has a best to show. The other case adds
        // nothing and leaves the drill's keys absent.
        if (c.storedBest < E) addDrillTime(Drill::Jack, c.storedBest);
        ASSERT_NO_FATAL_FAILURE(s.untilPlayable());
        // 18060 frames, one second beyond the 300-second limit.
        s.frames(60 * 301);
        EXPECT_FALSE(s.game().bPitStarted);
        EXPECT_GT(s.game().totalTime, 300.0f);
        QRN_DrillResults* results = drillResults(s.game());
        ASSERT_NE(results, nullptr);
        EXPECT_EQ(s.timesLogged("Display results"), 1);
        // A time just over 300 seconds still counts as measured when read back (up to 301), so a
        // wrongly saved one would appear here, as the second entry after 7.5 or the first in an
        // empty table.
        EXPECT_EQ(loadDrillBest(Drill::Jack), (DrillBest{c.storedBest, E, E}));
        nlohmann::json state;
        results->describeState(state);
        EXPECT_EQ(state["drillResults"]["comparison"], "Time's up");
        EXPECT_EQ(state["drillResults"]["best"], c.bestLine);
    }
}

TEST(DrillRecords, EachDrillKeepsItsOwnBestThreeAscending) {
    GameWorld world;
    struct InsertCase {
        std::vector<float> stored;
        float time;
        int slot;
        DrillBest after;
    };
    // Worked example: 3 and 5 read as 3, 5, empty; 4 goes before the 5, which moves down, and the
    // empty slot drops off. With -1, NAN and 7 the bad values become empty and sort behind the 7,
    // so 8 takes slot 1.
    const InsertCase cases[] = {
        {{}, 5, 0, {5, E, E}},
        {{3, 5}, 4, 1, {3, 4, 5}},
        {{3, 5}, 9, 2, {3, 5, 9}},
        {{1, 2, 3}, 4, -1, {1, 2, 3}},
        {{1, 2, 3}, 2, 1, {1, 2, 2}},  // a tie goes first, as in the table of stops
        {{1, 2, 3}, 0.5f, 0, {0.5f, 1, 2}},
        {{-1, NAN, 7}, 8, 1, {7, 8, E}},        // what is not a time reads as an empty slot
        {{0, -0.0f, 1e-45f}, 9, 0, {9, E, E}},  // hand edits no clock can have measured
        {{999999.9f, 4}, 6, 1, {4, 6, E}},
    };
    engine::Settings& settings = engine::Settings::instance();
    for (const InsertCase& c : cases) {
        // All three slots are written for each case, so no time from the case before can remain.
        for (int i = 0; i < kDrillBestSlots; ++i) {
            const std::string key = "drillGasBest" + std::to_string(i);
            if (i < int(c.stored.size()))
                settings.setFloat(key, c.stored[i]);
            else
                settings.setFloat(key, E);
        }
        EXPECT_EQ(addDrillTime(Drill::Gas, c.time), c.slot) << "inserting " << c.time;
        EXPECT_EQ(loadDrillBest(Drill::Gas), c.after) << "inserting " << c.time;
    }
    // The other drills and the table of stops are untouched.
    EXPECT_EQ(loadDrillBest(Drill::Jack), (DrillBest{E, E, E}));
    EXPECT_EQ(loadDrillBest(Drill::Tire), (DrillBest{E, E, E}));
    EXPECT_FALSE(settings.hasKey("bestTime0"));
}

TEST(BestComparison, ANewBestSaysSoAnEqualTimeSaysItEqualsAndAnyOtherGivesTheGapAsShown) {
    struct Case {
        float time, previousBest;
        const char* text;
    };
    // Times are compared as displayed, in whole milliseconds cut off and not rounded: 10.0004
    // shows as 10.000 and ties, while 9.9995 shows as 09.999 and wins. A gap over a minute stays
    // in seconds, as in 75.5 - 10.25 = 65.250.
    const Case cases[] = {
        {10.266f, 9.032f, "+1.234 to your best"},
        {9.0f, 10.0f, "NEW BEST"},
        {10.0f, 10.0f, "equals your best"},
        {10.0004f, 10.0f, "equals your best"},  // the same on the screen
        {9.9995f, 10.0f, "NEW BEST"},
        {12.345f, E, "NEW BEST"},
        {75.5f, 10.25f, "+65.250 to your best"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bestComparisonText(c.time, c.previousBest), c.text) << c.time;
}

}  // namespace
}  // namespace pitcrew::test
