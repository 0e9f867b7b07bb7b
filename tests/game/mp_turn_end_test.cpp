/*
 * Ends a multiplayer turn through finishMultiplayerTurn and checks what it leaves behind. The
 * first test follows the time from a float to the formatted text, the reported call and the
 * player's own row on the match screen. The second follows a replay set as the last one into a
 * file in the settings' directory. Both share the settings and the QRN_SharedClass singleton, and
 * put another screen up before the turn ends.
 */
#include <filesystem>
#include <string>

#include "app/state_report.h"
#include "mp_fixture.h"
#include "multiplayer/match_progress.h"
#include "multiplayer/turn_end.h"
#include "replay/replay.h"
#include "replay/replay_shelf.h"
#include "state/shared_class.h"

namespace {

class MultiplayerTurnEnd : public MultiplayerTest {};

TEST_F(MultiplayerTurnEnd, ReturnsToTheMatchWithTheTimeAndReportsIt) {
    struct Case {
        float totalTime;
        const char* text;
    };
    const Case cases[] = {{52.5f, "  52.500"}, {83.25f, "1:23.250"}, {300.125f, "5:00.125"}};
    auto* shared = QRN_SharedClass::sharedInstance();
    for (const auto& c : cases) {
        // Every case starts with one played turn and "0" in slots 2 to 5, so the new time has to
        // land in slot 2 and the rest read as not played.
        engine::Settings::instance().clearInMemory();
        engine::Settings::instance().setString("myScore1", "  48.125");
        for (int n = 2; n <= 5; ++n)
            engine::Settings::instance().setString("myScore" + std::to_string(n), "0");
        // The loading screen set the flag when the turn's stop began.
        shared->isMultiplayer = true;
        startOtherScreen();
        // Cleared after the other screen is up, because the log is compared below as a whole:
        // finishing the turn must add exactly one line.
        logLines_.clear();

        pitcrew::finishMultiplayerTurn(c.totalTime);
        EXPECT_EQ(shared->lastMultiplayerTimeText, c.text);
        EXPECT_EQ(logLines_, std::vector<std::string>{std::string("java call: updateScore usr ") +
                                                      c.text + " (not made: no Java runtime)"});
        runFrames(1);
        ASSERT_EQ(pitcrew::runningScreenName(), "QRN_Multiplayer");
        const std::string np = pitcrew::kNotPlayedText;
        EXPECT_EQ(shownOwnScores(), (Scores{"  48.125", c.text, np, np, np}));
        EXPECT_FALSE(shown().at("pitNowVisible"));
        EXPECT_FALSE(shared->isMultiplayer);
    }
}

// The round's replay is beside the settings before the score goes out, so the manager can
// send it; a round without one leaves no older round's file behind.
TEST_F(MultiplayerTurnEnd, TheRoundsReplayIsWrittenBesideTheSettingsBeforeTheReport) {
    pitcrew::Replay replay;
    replay.buildId = pitcrew::replayBuildId();
    replay.multiplayer = true;
    replay.steps = 3150;
    replay.times[0] = 52.5f;
    pitcrew::setLastReplay(replay);
    QRN_SharedClass::sharedInstance()->isMultiplayer = true;
    startOtherScreen();
    pitcrew::finishMultiplayerTurn(52.5f);
    const std::string path = pitcrew::roundReplayPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(std::filesystem::path(path).parent_path(),
              std::filesystem::path(engine::Settings::instance().path()).parent_path());
    pitcrew::Replay read;
    std::string error;
    // Reading the file back proves that it exists and parses; the path checks alone would not.
    ASSERT_TRUE(pitcrew::readReplayFile(path, &read, &error)) << error;
    EXPECT_EQ(read.steps, 3150u);
    EXPECT_FLOAT_EQ(read.times[0], 52.5f);
}

}  // namespace
