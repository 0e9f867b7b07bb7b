#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

#include "mp_fixture.h"
#include "multiplayer/turn_state_intake.h"
#include "state/shared_class.h"

namespace {

class TurnStateIntake : public MultiplayerTest {};

TEST_F(TurnStateIntake, ReachesTheMultiplayerScreenAtTheNextFrame) {
    ASSERT_NE(openScreen(), nullptr);
    pitcrew::deliverTurnState(turnState("me", {"  48.125", "0", "0", "0", "0"}));
    EXPECT_TRUE(shown().at("selectionVisible"));
    runFrames(1);
    EXPECT_FALSE(shown().at("selectionVisible"));
    EXPECT_TRUE(shown().at("pitNowVisible"));
    EXPECT_EQ(shownOwnScores()[0], "  48.125");
}

TEST_F(TurnStateIntake, DuringAStopIsKeptForTheNextMultiplayerScreen) {
    startOtherScreen();
    const Scores own = {"  48.125", "0", "0", "0", "0"};
    const Scores opp = {"  51.000", "  55.250", "0", "0", "0"};
    pitcrew::deliverTurnState(turnState("sam", own, opp));
    runFrames(1);
    const auto& settings = engine::Settings::instance();
    EXPECT_EQ(settings.getString("userName"), "Ana");
    EXPECT_EQ(settings.getString("oppName"), "Speedy Sam");
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(settings.getString("myScore" + std::to_string(n)), own[n - 1]);
        EXPECT_EQ(settings.getString("oppScore" + std::to_string(n)), opp[n - 1]);
    }

    // The turn ends: the screen built then shows that state with the turn's time.
    auto* shared = QRN_SharedClass::sharedInstance();
    shared->isMultiplayer = true;
    shared->lastMultiplayerTimeText = "  52.500";
    ASSERT_NE(openScreen(), nullptr);
    EXPECT_EQ(shown().at("ownName"), "Ana");
    EXPECT_EQ(shownOwnScores(), (Scores{"  48.125", "  52.500", "0", "0", "0"}));
    EXPECT_EQ(shown().at("rows").at(1).at("opp"), "  55.250");
}

TEST_F(TurnStateIntake, DropsAStateOfTheWrongLength) {
    ASSERT_NE(openScreen(), nullptr);
    pitcrew::deliverTurnState({"me", "sam", "me"});
    runFrames(1);
    EXPECT_TRUE(logged("turn state dropped: 3 strings instead of 15"));
    EXPECT_TRUE(shown().at("selectionVisible"));
    EXPECT_FALSE(engine::Settings::instance().hasKey("userName"));
}

TEST_F(TurnStateIntake, ManyThreadsEachArriveInOrderAndNoneIsLost) {
    constexpr int kThreads = 8, kStatesEach = 60;
    ASSERT_NE(openScreen(), nullptr);
    std::atomic<bool> go{false};
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        senders.emplace_back([t, &go] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < kStatesEach; ++i) {
                pitcrew::TurnState state = turnState("sam");
                state[pitcrew::kTurnOwnId] = std::to_string(t) + ":" + std::to_string(i);
                pitcrew::deliverTurnState(std::move(state));
            }
        });
    }
    logLines_.clear();
    go = true;
    // Frames run while the senders deliver; the last frame takes whatever came after.
    auto received = [this] {
        return std::count_if(logLines_.begin(), logLines_.end(),
                             [](const std::string& l) { return l.rfind("usr = ", 0) == 0; });
    };
    for (int frame = 0; frame < 1000 && received() < kThreads * kStatesEach; ++frame) runFrames(1);
    for (auto& sender : senders) sender.join();
    runFrames(1);

    std::map<int, std::vector<int>> byThread;
    for (const auto& line : logLines_) {
        int t = 0, i = 0;
        if (std::sscanf(line.c_str(), "usr = %d:%d", &t, &i) == 2) byThread[t].push_back(i);
    }
    ASSERT_EQ(byThread.size(), std::size_t(kThreads));
    std::vector<int> inOrder(kStatesEach);
    for (int i = 0; i < kStatesEach; ++i) inOrder[i] = i;
    for (const auto& [t, sequence] : byThread) EXPECT_EQ(sequence, inOrder) << "thread " << t;
}

}  // namespace
