#include "app/state_report.h"
#include "mp_fixture.h"
#include "multiplayer/match_progress.h"
#include "multiplayer/turn_end.h"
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
        engine::Settings::instance().clearInMemory();
        engine::Settings::instance().setString("myScore1", "  48.125");
        for (int n = 2; n <= 5; ++n)
            engine::Settings::instance().setString("myScore" + std::to_string(n), "0");
        // The loading screen set the flag when the turn's stop began.
        shared->isMultiplayer = true;
        startOtherScreen();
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

}  // namespace
