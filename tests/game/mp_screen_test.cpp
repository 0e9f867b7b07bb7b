/*
 * Checks the multiplayer screen by the two ways it gets its content. Built with isMultiplayer set
 * in QRN_SharedClass, it restores names and scores from the settings and places the last turn's
 * time; otherwise it offers the choice of opponent until onGameBack brings a turn state, which it
 * shows at once and stores. The tests read it back through its reported state and press its
 * buttons by picture name. Flag, settings and log are shared, so they must be prepared before the
 * step that reads them.
 */
#include <cmath>
#include <string>
#include <vector>

#include "app/state_report.h"
#include "mp_fixture.h"
#include "multiplayer/match_progress.h"
#include "state/shared_class.h"

namespace {

using Scores = std::array<std::string, pitcrew::kMatchRounds>;

class MultiplayerScreen : public MultiplayerTest {};

TEST_F(MultiplayerScreen, FromTheMenuOffersOnlyTheOpponentChoice) {
    ASSERT_NE(openScreen(), nullptr);
    const auto view = shown();
    EXPECT_TRUE(view.at("selectionVisible"));
    EXPECT_FALSE(view.at("roundsVisible"));
    EXPECT_FALSE(view.at("pitNowVisible"));
    EXPECT_NE(button("fb.png"), nullptr);
    EXPECT_NE(button("rand.png"), nullptr);
    EXPECT_NE(button("mainMenu.png"), nullptr);
    // The hidden rows still carry their blank texts and captions.
    EXPECT_EQ(view.at("ownName"), "You");
    // The blank rows say "You" on both sides; the default "Opponent" appears only in a screen
    // rebuilt after a turn.
    EXPECT_EQ(view.at("opponentName"), "You");
    for (const auto& row : view.at("rows")) {
        EXPECT_EQ(row.at("own"), "0:0");
        EXPECT_EQ(row.at("opp"), "0:0");
    }
}

TEST_F(MultiplayerScreen, RowsLieOnTheirGrid) {
    QRN_Multiplayer* mp = openScreen();
    ASSERT_NE(mp, nullptr);
    mp->onGameBack(turnState("sam"));
    runFrames(1);
    const auto state = pitcrew::describeState();
    // Looks a label up by position, within a hundredth of a unit. "(none)" tells a missing label
    // from one that is there with an empty text, which the score checks below depend on.
    auto labelAt = [&state](float x, float y) {
        for (const auto& label : state.at("labels")) {
            if (std::abs(label.at("x").get<float>() - x) < 0.01f &&
                std::abs(label.at("y").get<float>() - y) < 0.01f)
                return label.at("text").get<std::string>();
        }
        return std::string("(none)");
    };
    EXPECT_EQ(labelAt(200, 512), "Ana");
    EXPECT_EQ(labelAt(800, 512), "Speedy Sam");
    for (int n = 1; n <= 5; ++n) {
        // Rows go down in steps of 50, from 420 for round 1 to 220 for round 5.
        const float y = 420 - 50 * float(n - 1);
        EXPECT_EQ(labelAt(480, y), "Round " + std::to_string(n));
        EXPECT_EQ(labelAt(192, y), "") << n;
        EXPECT_EQ(labelAt(768, y), "") << n;
    }
}

TEST_F(MultiplayerScreen, TurnStateIsShownAndStored) {
    QRN_Multiplayer* mp = openScreen();
    ASSERT_NE(mp, nullptr);
    const Scores own = {"  48.125", "1:02.500", "0", "0", "0"};
    const Scores opp = {"  51.000", "0", "0", "0", "0"};
    // Drops what building the screen may have logged, as the whole log is compared at the end.
    logLines_.clear();
    mp->onGameBack(turnState("sam", own, opp));

    const auto view = shown();
    EXPECT_FALSE(view.at("selectionVisible"));
    EXPECT_TRUE(view.at("roundsVisible"));
    EXPECT_EQ(view.at("ownName"), "Ana");
    EXPECT_EQ(view.at("opponentName"), "Speedy Sam");
    const auto& settings = engine::Settings::instance();
    EXPECT_EQ(settings.getString("userName"), "Ana");
    EXPECT_EQ(settings.getString("oppName"), "Speedy Sam");
    // The order counts: both ids and the holder first, then own and opponent's score round by
    // round, 13 lines in all.
    std::vector<std::string> expectedLog = {"usr = me", "opp = sam", "turn = sam"};
    for (int n = 1; n <= 5; ++n) {
        // A round not played shows as such; the settings keep what the manager sent.
        EXPECT_EQ(view.at("rows").at(n - 1).at("own"), pitcrew::shownScore(own[n - 1]));
        EXPECT_EQ(view.at("rows").at(n - 1).at("opp"), pitcrew::shownScore(opp[n - 1]));
        EXPECT_EQ(settings.getString("myScore" + std::to_string(n)), own[n - 1]);
        EXPECT_EQ(settings.getString("oppScore" + std::to_string(n)), opp[n - 1]);
        expectedLog.push_back("ur score = " + own[n - 1]);
        expectedLog.push_back("opp score = " + opp[n - 1]);
    }
    EXPECT_EQ(logLines_, expectedLog);
}

TEST_F(MultiplayerScreen, PitNowOnlyOnTheLocalPlayersTurnAndStaysOffered) {
    struct Case {
        std::vector<std::string> holders;
        bool pitNowVisible;
    };
    // The holder must equal the own id exactly, so another case or a trailing space is someone
    // else. With two holders the states reach the same screen in turn: a button offered by "me" is
    // still there after "sam".
    const Case cases[] = {
        {{"me"}, true},        {{"sam"}, false},      {{"Me"}, false},         {{"me "}, false},
        {{"me", "sam"}, true}, {{"sam", "me"}, true}, {{"sam", "sam"}, false},
    };
    for (const auto& c : cases) {
        // Since the button stays once offered, each case needs a screen that has not seen the
        // earlier states.
        QRN_Multiplayer* mp = openScreen();
        ASSERT_NE(mp, nullptr);
        for (const auto& holder : c.holders) mp->onGameBack(turnState(holder));
        EXPECT_EQ(shown().at("pitNowVisible"), c.pitNowVisible) << c.holders.back();
    }
}

TEST_F(MultiplayerScreen, RebuiltAfterATurnPlacesTheTimeInTheFirstUnplayedRound) {
    struct Case {
        std::vector<std::string> stored;  // own scores of rounds 1.., the rest never written
        Scores shown;
    };
    const std::string time = "  52.500", np = pitcrew::kNotPlayedText;
    // Only the first "0" takes the time; later ones show as not played. Rounds never written read
    // as "1", which is not "0", so they are left alone. With no "0" at all, as in the last two
    // cases, the time is placed nowhere.
    const Case cases[] = {
        {{"  48.125", "0", "0"}, {"  48.125", time, np, "1", "1"}},
        {{"0", "0", "0", "0", "0"}, {time, np, np, np, np}},
        {{"  48.125", "  49.000", "  50.000", "  51.000", "0"},
         {"  48.125", "  49.000", "  50.000", "  51.000", time}},
        {{"a", "b", "c", "d", "e"}, {"a", "b", "c", "d", "e"}},
        {{}, {"1", "1", "1", "1", "1"}},
    };
    auto* shared = QRN_SharedClass::sharedInstance();
    for (const auto& c : cases) {
        // The cases store different numbers of scores, so leftovers from a longer one would fill
        // rounds that a shorter one means to leave unwritten.
        engine::Settings::instance().clearInMemory();
        for (std::size_t n = 0; n < c.stored.size(); ++n)
            engine::Settings::instance().setString("myScore" + std::to_string(n + 1), c.stored[n]);
        // The only opponent's score stored: round 2 must show it untouched by the own time, while
        // round 1 falls back to "1".
        engine::Settings::instance().setString("oppScore2", "1:05.000");
        shared->isMultiplayer = true;
        shared->lastMultiplayerTimeText = time;

        ASSERT_NE(openScreen(), nullptr);
        EXPECT_EQ(shownOwnScores(), c.shown);
        const auto view = shown();
        EXPECT_EQ(view.at("rows").at(1).at("opp"), "1:05.000");
        EXPECT_EQ(view.at("rows").at(0).at("opp"), "1");
        EXPECT_TRUE(view.at("roundsVisible"));
        EXPECT_FALSE(view.at("selectionVisible"));
        // The search by picture also goes through hidden nodes, so null means that this build has
        // no such button, not that it is merely out of sight.
        EXPECT_EQ(button("fb.png"), nullptr);
        // The settings do not bring back a turn holder here, so the pit button waits for the next
        // turn state.
        EXPECT_FALSE(view.at("pitNowVisible"));
        // The build clears the flag, which is why each pass sets it again.
        EXPECT_FALSE(shared->isMultiplayer);
    }
}

TEST_F(MultiplayerScreen, RebuiltShowsTheStoredNamesOrTheirDefaults) {
    auto* shared = QRN_SharedClass::sharedInstance();
    // No names are stored yet, so this build has to fall back on the defaults.
    shared->isMultiplayer = true;
    ASSERT_NE(openScreen(), nullptr);
    EXPECT_EQ(shown().at("ownName"), "You");
    EXPECT_EQ(shown().at("opponentName"), "Opponent");

    engine::Settings::instance().setString("userName", "Ana");
    engine::Settings::instance().setString("oppName", "Speedy Sam");
    shared->isMultiplayer = true;
    ASSERT_NE(openScreen(), nullptr);
    EXPECT_EQ(shown().at("ownName"), "Ana");
    EXPECT_EQ(shown().at("opponentName"), "Speedy Sam");

    // That build used the flag up: the next visit from the menu offers the choice again.
    ASSERT_NE(openScreen(), nullptr);
    EXPECT_TRUE(shown().at("selectionVisible"));
    EXPECT_FALSE(shown().at("roundsVisible"));
}

TEST_F(MultiplayerScreen, OpponentButtonsAskTheManagerAndLeaveTheScreen) {
    struct Case {
        const char* picture;
        const char* logLine;
    };
    // No Java runtime in this process: the calls are logged as not made, and nothing breaks.
    const Case cases[] = {
        {"fb.png", "java call: openFacebook (not made: no Java runtime)"},
        {"rand.png", "java call: openAppWarp (not made: no Java runtime)"},
    };
    for (const auto& c : cases) {
        QRN_Multiplayer* opened = openScreen();
        ASSERT_NE(opened, nullptr);
        // Emptied after the build, so that the press must account for exactly one line.
        logLines_.clear();
        press(c.picture);
        EXPECT_EQ(logLines_, std::vector<std::string>{c.logLine});
        // The same pointer shows that the screen was neither left nor rebuilt; the choice stays
        // open after the request.
        EXPECT_EQ(screen<QRN_Multiplayer>(), opened);
        EXPECT_TRUE(shown().at("selectionVisible"));
    }
}

TEST_F(MultiplayerScreen, MainMenuAndPitNowLeaveThroughTheLoadingScreen) {
    struct Case {
        const char* picture;
        int nextScene;
    };
    const Case cases[] = {{"mainMenu.png", kNextSceneMainMenu},
                          {"pitNow.png", kNextSceneMultiplayerTurn}};
    for (const auto& c : cases) {
        // The previous case ended on the loading screen, so each one opens the match screen
        // afresh.
        QRN_Multiplayer* mp = openScreen();
        ASSERT_NE(mp, nullptr);
        // Gives the local player the turn, without which there would be no pit button to press.
        mp->onGameBack(turnState("me"));
        logLines_.clear();
        press(c.picture);
        // The press leaves its target in the shared object and starts the loading screen; the
        // target itself is not running yet.
        EXPECT_EQ(QRN_SharedClass::sharedInstance()->nextScene, c.nextScene) << c.picture;
        EXPECT_EQ(pitcrew::runningScreenName(), "QRN_Loading") << c.picture;
        // Compares two truth values, so the line must be logged for the main menu and must be
        // absent for the pit button.
        EXPECT_EQ(logged("goingToMain"), c.nextScene == kNextSceneMainMenu) << c.picture;
    }
}

}  // namespace
