// How a stop ends: the results overlay, the best-time table on disk, Retry and Quit, and a
// tutorial whose time runs out.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/loading_scene.h"
#include "engine/engine.h"
#include "game_scenario.h"
#include "menus/main_menu.h"
#include "results/results_display.h"
#include "state/shared_class.h"

namespace pitcrew::test {
namespace {

constexpr int kDriveOutFrames = 60 * 3 + 30;  // 0.75 s drop and 2.25 s drive-out, and some
constexpr int kPastTheLimitFrames = 300 * 60 + 2;
constexpr int kLoadingFrames = 150 + 2;

QRN_ResultsDisplay* resultsOf(const QRN_SingleInGame& game) {
    for (const auto& child : game.getChildren())
        if (auto* results = dynamic_cast<QRN_ResultsDisplay*>(child.get())) return results;
    return nullptr;
}

engine::Node* screen() {
    const auto& children = engine::Director::instance().getRunningScene()->getChildren();
    return children.empty() ? nullptr : children.front().get();
}

// The centre of the overlay's button with this tag, in design units.
engine::Vec2 buttonCentre(QRN_ResultsDisplay& results, int tag) {
    for (const auto& child : results.getChildren()) {
        if (auto* menu = dynamic_cast<engine::Menu*>(child.get())) {
            if (engine::Node* item = menu->getChildByTag(tag)) {
                engine::Rect box = item->worldBoundingBox();
                return {box.midX(), box.midY()};
            }
        }
    }
    ADD_FAILURE() << "no button with tag " << tag;
    return {};
}

nlohmann::json savedSettings() {
    engine::Settings::instance().flush();
    std::ifstream in(engine::Settings::instance().path());
    return nlohmann::json::parse(in);
}

TEST(EndOfStop, ResultsShowTheSevenTimersAndTheTableReachesTheDisk) {
    GameScenario s;
    ASSERT_NO_FATAL_FAILURE(s.playWholeStop());
    s.frames(kDriveOutFrames);
    const QRN_SingleInGame& g = s.game();
    QRN_ResultsDisplay* results = resultsOf(g);
    ASSERT_NE(results, nullptr);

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
    for (int slot = 1; slot < QRN_SharedClass::kBestTimeSlots; ++slot)
        EXPECT_EQ(saved["bestTime" + std::to_string(slot)].get<float>(),
                  QRN_SharedClass::kEmptySlot);
}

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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        GameScenario s;
        s.untilPlayable();
        s.frames(kPastTheLimitFrames);
        QRN_ResultsDisplay* results = resultsOf(s.game());
        ASSERT_NE(results, nullptr);

        s.tap(buttonCentre(*results, c.tag));
        EXPECT_EQ(QRN_SharedClass::sharedInstance()->nextScene, c.nextScene);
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

TEST(EndOfStop, ATutorialThatRunsOutOfTimeEndsOnItsFinalCardAndOnlyTheExitLeaves) {
    GameScenario s(true);
    s.untilPlayable();
    s.frames(kPastTheLimitFrames);
    QRN_SingleInGame& g = s.game();
    EXPECT_TRUE(g.bTutorialDone);
    EXPECT_NE(g.tutorialStep, 5);
    EXPECT_TRUE(g.tutorialCard->isVisible());
    EXPECT_EQ(g.tutorialCard->getPictureName(), "imgTutorialDone.png");
    EXPECT_EQ(resultsOf(g), nullptr);

    // The card's button and anything else: nothing happens.
    for (engine::Vec2 p : {engine::Vec2(354, 259), engine::Vec2(700, 300)}) {
        s.tap(p);
        s.frames(kLoadingFrames);
        EXPECT_EQ(engine::Director::instance().getRunningScene()->getChildByTag(1), &g);
    }
    s.tap(engine::Vec2(42, 596));
    EXPECT_EQ(QRN_SharedClass::sharedInstance()->nextScene, kNextSceneMainMenu);
    EXPECT_NE(dynamic_cast<QRN_Loading*>(screen()), nullptr);
}

}  // namespace
}  // namespace pitcrew::test
