// How a stop ends: the results overlay, the best-time table on disk, Retry and Quit, and a
// tutorial whose time runs out.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/loading_scene.h"
#include "engine/engine.h"
#include "game/car.h"
#include "game/hud.h"
#include "game_scenario.h"
#include "menus/main_menu.h"
#include "results/results_display.h"
#include "state/shared_class.h"

namespace pitcrew::test {
namespace {

constexpr int kDriveOutFrames = 60 * 3 + 30;  // 0.75 s drop and 2.25 s drive-out, and some
// 300 seconds at 60 frames each is 18000 frames; the stop ends only once the total exceeds the
// limit, hence the extra frames.
constexpr int kPastTheLimitFrames = 300 * 60 + 2;
constexpr int kLoadingFrames = 150 + 2;

// Finds the overlay by its type among the game layer's children. Null means that no results are
// up, which some tests expect; the pointer is borrowed from the game.
QRN_ResultsDisplay* resultsOf(const QRN_SingleInGame& game) {
    for (const auto& child : game.getChildren())
        if (auto* results = dynamic_cast<QRN_ResultsDisplay*>(child.get())) return results;
    return nullptr;
}

// The first child of the running scene. An empty scene gives null, which a dynamic_cast passes on
// as null, so the caller's check fails without a crash.
engine::Node* screen() {
    const auto& children = engine::Director::instance().getRunningScene()->getChildren();
    return children.empty() ? nullptr : children.front().get();
}

// The centre of the overlay's button with this tag, in design units.
engine::Vec2 buttonCentre(QRN_ResultsDisplay& results, int tag) {
    // The buttons sit one level down, inside a Menu, so the tag is looked up in each menu child
    // and not in the overlay itself.
    for (const auto& child : results.getChildren()) {
        if (auto* menu = dynamic_cast<engine::Menu*>(child.get())) {
            if (engine::Node* item = menu->getChildByTag(tag)) {
                engine::Rect box = item->worldBoundingBox();
                return {box.midX(), box.midY()};
            }
        }
    }
    // Does not stop the test: the caller goes on with a default point, but the test is already
    // marked as failed.
    ADD_FAILURE() << "no button with tag " << tag;
    return {};
}

// Reads the settings back from the file itself, so the tests check what reached the disk and not
// only what is held in memory.
nlohmann::json savedSettings() {
    // Must come before the file is opened, or values not yet written out would be missing from
    // what is parsed.
    engine::Settings::instance().flush();
    std::ifstream in(engine::Settings::instance().path());
    return nlohmann::json::parse(in);
}

TEST(EndOfStop, ResultsShowTheSevenTimersAndTheTableReachesTheDisk) {
    GameScenario s;
    // An ASSERT inside a helper only returns from that helper; this wrapper makes the test stop
    // too when the stop could not be played through.
    ASSERT_NO_FATAL_FAILURE(s.playWholeStop());
    s.frames(kDriveOutFrames);
    const QRN_SingleInGame& g = s.game();
    QRN_ResultsDisplay* results = resultsOf(g);
    ASSERT_NE(results, nullptr);

    // The order must be that of the overlay's label indices, since label i is compared with
    // times[i].
    const float times[] = {g.totalTime, g.firstSideTime, g.secondSideTime, g.lugTime,
                           g.jackTime,  g.gasTime,       g.reactionTime};
    for (int i = 0; i < QRN_ResultsDisplay::kTimeCount; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(results->timeLabel(i), nullptr);
        EXPECT_EQ(results->timeLabel(i)->getString(), QRN_SharedClass::convertToTime(times[i]));
    }

    nlohmann::json saved = savedSettings();
    EXPECT_EQ(saved["bHasSavedRecords"], true);
    EXPECT_EQ(saved["bestTime0"].get<float>(), g.totalTime);
    // One stop has been played, so just the first slot holds a time; the others must be on disk as
    // empty slots.
    for (int slot = 1; slot < QRN_SharedClass::kBestTimeSlots; ++slot)
        EXPECT_EQ(saved["bestTime" + std::to_string(slot)].get<float>(),
                  QRN_SharedClass::kEmptySlot);
}

// No job is done here: the clock simply runs past the limit, and the resulting total must still
// take the first slot both in memory and on disk.
TEST(EndOfStop, AStopEndedByTheTimeLimitIsRecordedLikeAnyOther) {
    GameScenario s;
    s.untilPlayable();
    s.frames(kPastTheLimitFrames);
    const QRN_SingleInGame& g = s.game();
    EXPECT_GT(g.totalTime, 300.0f);
    EXPECT_EQ(s.timesLogged("Display results"), 1);
    EXPECT_NE(resultsOf(g), nullptr);
    EXPECT_EQ(QRN_SharedClass::sharedInstance()->bestTimes[0], g.totalTime);
    EXPECT_EQ(savedSettings()["bestTime0"].get<float>(), g.totalTime);
}

TEST(EndOfStop, RetryAndQuitLeaveThroughTheLoadingScreen) {
    const struct {
        int tag;
        int nextScene;
        bool toGame;
    } cases[] = {{QRN_ResultsDisplay::kTagRetry, kNextSceneNormalGame, true},
                 {QRN_ResultsDisplay::kTagQuit, kNextSceneMainMenu, false}};
    // Each button gets a scenario of its own, because the tap leaves the game and its overlay for
    // good.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        GameScenario s;
        s.untilPlayable();
        s.frames(kPastTheLimitFrames);
        QRN_ResultsDisplay* results = resultsOf(s.game());
        ASSERT_NE(results, nullptr);

        s.tap(buttonCentre(*results, c.tag));
        EXPECT_EQ(QRN_SharedClass::sharedInstance()->nextScene, c.nextScene);
        // Right after the tap the loading screen is already up and nextScene is set; the real
        // target appears only after the loading frames below.
        EXPECT_NE(dynamic_cast<QRN_Loading*>(screen()), nullptr);

        s.frames(kLoadingFrames);
        if (c.toGame) {
            auto* fresh = dynamic_cast<QRN_SingleInGame*>(
                engine::Director::instance().getRunningScene()->getChildByTag(1));
            ASSERT_NE(fresh, nullptr);  // a new layer: every field back at its start
            EXPECT_EQ(fresh->gameType, kPitGameNormal);
            EXPECT_FALSE(fresh->bPitStarted);
            EXPECT_EQ(fresh->totalTime, -1.0f);
            EXPECT_FALSE(QRN_SharedClass::sharedInstance()->isTutorial);
        } else {
            EXPECT_NE(dynamic_cast<QRN_MainMenuOrvek*>(screen()), nullptr);
        }
    }
}

// Runs frames until the clock reads at least `seconds`.
void untilClockReads(GameScenario& s, float seconds) {
    while (s.game().bPitStarted && s.game().totalTime < seconds) s.frames(1);
}

TEST(EndOfStop, ATutorialThatRunsOutOfTimeEndsOnItsFinalCardWhichLeadsToANormalGame) {
    struct Case {
        const char* name;
        bool secondSide;  // the guided side done, the "other side" card tapped away
        engine::Vec2 tap;
    };
    const Case cases[] = {
        {"guided side, the card's button", false, {354, 259}},
        {"guided side, elsewhere", false, {700, 300}},
        {"second side with the old wheel on", true, {700, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScenario s(true);
        if (c.secondSide) {
            ASSERT_NO_FATAL_FAILURE(s.playGuidedFirstSide());
            s.tap(engine::Vec2(700, 300));  // takes the "other side" card away
            ASSERT_FALSE(s.game().tutorialCard->isVisible());
        } else {
            s.untilPlayable();
        }
        // The clock never gets to 301: the stop ends just past 300 and clears bPitStarted, which
        // is what ends the loop.
        untilClockReads(s, 301);
        QRN_SingleInGame& g = s.game();
        EXPECT_FALSE(g.bWheelOff);
        EXPECT_TRUE(g.bTutorialDone);
        EXPECT_TRUE(g.tutorialCard->isVisible());
        EXPECT_EQ(g.tutorialCard->getPictureName(), "imgTutorialDone.png");
        // A tutorial that runs out of time shows its final card in place of the results overlay.
        EXPECT_EQ(resultsOf(g), nullptr);

        // The cases tap both the card's button and a point away from it; either one must lead on
        // to the loading screen.
        s.tap(c.tap);
        EXPECT_EQ(QRN_SharedClass::sharedInstance()->nextScene, kNextSceneNormalGame);
        ASSERT_NE(dynamic_cast<QRN_Loading*>(screen()), nullptr);
        s.frames(kLoadingFrames);
        auto* next = dynamic_cast<QRN_SingleInGame*>(screen());
        ASSERT_NE(next, nullptr);
        EXPECT_FALSE(next->bTutorial);
    }
}

// The final card of a timed-out tutorial must not block the exit button, which leads to the main
// menu, while a tap on the card would start a normal game.
TEST(EndOfStop, AfterTheTimeLimitTheExitButtonStillLeaves) {
    GameScenario s(true);
    s.untilPlayable();
    s.frames(kPastTheLimitFrames);
    s.tap(engine::Vec2(42, 596));
    EXPECT_EQ(QRN_SharedClass::sharedInstance()->nextScene, kNextSceneMainMenu);
    EXPECT_NE(dynamic_cast<QRN_Loading*>(screen()), nullptr);
}

// A fuel fill running when the time runs out stops with the stop: it never completes under
// the final card or the results, and the can does not come back for a second fill.
TEST(EndOfStop, TheTimeLimitStopsARunningFuelFill) {
    for (const bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "normal stop");
        GameScenario s(tutorial);
        s.untilPlayable();
        // Starting the five-second fill at about 297 puts its end near 302, so the limit at 300
        // falls in the middle of it.
        untilClockReads(s, 297);
        QRN_PitTask* can = s.task(kPitTaskGas);
        s.dragTaskTo(can, s.game().fillerTarget());
        ASSERT_TRUE(s.game().bFillGas);
        untilClockReads(s, 301);
        // Waits a whole fill and one second more, so a fill that had wrongly kept running would
        // have completed by now.
        s.frames(int(QRN_Hud::kFillSeconds * 60) + 60);
        const QRN_SingleInGame& g = s.game();
        EXPECT_FALSE(g.bFillGas);
        EXPECT_EQ(g.gasFillsDone, 0);
        // This is the picture the can gets when it comes back for another fill, so seeing it here
        // would mean the fill had completed.
        EXPECT_NE(can->getPictureName(), "imSPGas.png") << "the can came back for a second fill";
        if (tutorial) {
            EXPECT_EQ(g.tutorialCard->getPictureName(), "imgTutorialDone.png");
        }
    }
}

// The drop pressed just before the limit: the car does not flip under the results, and no
// part of it (nor of the pit) moves once the stop is over.
TEST(EndOfStop, OnceTheTimeRunsOutNothingOfThePitMoves) {
    GameScenario s;
    ASSERT_NO_FATAL_FAILURE(s.untilPlayable());
    ASSERT_NO_FATAL_FAILURE(s.fillGas());
    ASSERT_NO_FATAL_FAILURE(s.pumpJackToTop());
    s.workAllNuts();
    ASSERT_NO_FATAL_FAILURE(s.fitNewTire());
    ASSERT_NO_FATAL_FAILURE(s.setAirgun(true));
    s.workAllNuts();
    // The flip is due 1.25 s after the drop, at about 300.95, so the limit is passed while the car
    // is still coming down.
    untilClockReads(s, 299.7f);
    ASSERT_NO_FATAL_FAILURE(s.pressDropJack());
    untilClockReads(s, 301);
    ASSERT_NE(resultsOf(s.game()), nullptr);

    QRN_Car& car = s.car();
    // Where every part of the car and every object is, and how it is turned and faded.
    const auto where = [&car, &s] {
        // Flattens four numbers per node into one list, so that two snapshots can be compared with
        // a single exact equality.
        std::vector<float> at;
        const auto add = [&at](const engine::Node* n) {
            for (float v :
                 {n->getPositionX(), n->getPositionY(), n->getRotation(), float(n->getOpacity())})
                at.push_back(v);
        };
        // The car and its parts have different static types; the casts give the braced list one
        // common element type.
        for (const engine::Node* n : {static_cast<const engine::Node*>(&car),
                                      static_cast<const engine::Node*>(car.frontBody),
                                      static_cast<const engine::Node*>(car.rearBody),
                                      static_cast<const engine::Node*>(car.wheel)})
            add(n);
        for (const auto& task : s.game().tasksArray) add(task.get());
        return at;
    };
    // Taken only after the stop has ended, so the movement up to the limit does not count against
    // the test.
    const std::vector<float> atTheLimit = where();
    // Three seconds outlast the 1.25 s a drop needs to reach its flip, so a drop still running
    // would show up in the comparison.
    s.frames(3 * 60);
    EXPECT_FALSE(s.game().bFlippedSide);
    EXPECT_FALSE(car.frontBody->isFlipX());
    EXPECT_EQ(where(), atTheLimit);
}

}  // namespace
}  // namespace pitcrew::test
