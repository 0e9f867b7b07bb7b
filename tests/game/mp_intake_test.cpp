/*
 * Checks the path of a turn state from deliverTurnState to the player's view. The call changes
 * nothing that is shown; the next frame hands the state to the running multiplayer screen or,
 * while another screen runs, leaves it in the settings, from which a screen built later restores
 * it. So the tests deliver, run a frame and only then look. The limits on that path are held too:
 * a wrong length is dropped, ids are compared byte for byte, long texts are cut before storage,
 * and states from one thread keep their order.
 */
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "mp_fixture.h"
#include "multiplayer/match_progress.h"
#include "multiplayer/turn_state_intake.h"
#include "state/shared_class.h"

namespace {

class TurnStateIntake : public MultiplayerTest {};

TEST_F(TurnStateIntake, ReachesTheMultiplayerScreenAtTheNextFrame) {
    ASSERT_NE(openScreen(), nullptr);
    pitcrew::deliverTurnState(turnState("me", {"  48.125", "0", "0", "0", "0"}));
    // Read before any frame has run: the delivery alone must not touch the screen.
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
    // Both fields stand in for a turn just played and must be set before the screen is built,
    // since the build reads them. The time goes to the first own round stored as "0": round 1
    // holds 48.125, so 52.500 lands in round 2.
    shared->isMultiplayer = true;
    shared->lastMultiplayerTimeText = "  52.500";
    ASSERT_NE(openScreen(), nullptr);
    EXPECT_EQ(shown().at("ownName"), "Ana");
    const std::string np = pitcrew::kNotPlayedText;
    EXPECT_EQ(shownOwnScores(), (Scores{"  48.125", "  52.500", np, np, np}));
    EXPECT_EQ(shown().at("rows").at(1).at("opp"), "  55.250");
}

TEST_F(TurnStateIntake, DropsAStateOfTheWrongLength) {
    ASSERT_NE(openScreen(), nullptr);
    // A full state is two ids, the holder, two names and five scores a side, 15 strings. A short
    // one is refused whole, so not even the name is stored.
    pitcrew::deliverTurnState({"me", "sam", "me"});
    runFrames(1);
    EXPECT_TRUE(logged("turn state dropped: 3 strings instead of 15"));
    EXPECT_TRUE(shown().at("selectionVisible"));
    EXPECT_FALSE(engine::Settings::instance().hasKey("userName"));
}

// Ids made of surrogates without partners (as Java strings they differ, as text they would
// both be U+FFFD): whose turn it is follows the ids as they came.
TEST_F(TurnStateIntake, IdsAreComparedAsTheyCameNotAsShown) {
    // These differ in the last byte only and are not valid UTF-8, so replacing bad bytes before
    // the comparison would make them equal and offer the turn wrongly.
    const std::string d800 = "\xED\xA0\x80", d801 = "\xED\xA0\x81";
    struct Case {
        const char* name;
        std::string own, holder;
        bool pitNow;
    };
    const Case cases[] = {
        {"the same lone surrogate", d800, d800, true},
        {"two different lone surrogates", d800, d801, false},
        {"a raw byte and another", "\xFF", "\xFE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new screen for each case: once offered, the pit button stays, so the first case would
        // otherwise leak into the second.
        ASSERT_NE(openScreen(), nullptr);
        pitcrew::TurnState state = turnState("x");
        state[pitcrew::kTurnOwnId] = c.own;
        state[pitcrew::kTurnHolderId] = c.holder;
        pitcrew::deliverTurnState(state);
        runFrames(1);
        EXPECT_EQ(shown().at("pitNowVisible"), c.pitNow);
    }
}

// Names and scores from the service are kept no longer than the screen shows, so the
// settings file the game writes is always one it reads back.
TEST_F(TurnStateIntake, AHugeNameIsCutBeforeItIsStored) {
    startOtherScreen();
    pitcrew::TurnState state = turnState("sam");
    state[pitcrew::kTurnOwnName] = std::string(2 << 20, 'n');
    state[pitcrew::kTurnOppScoreBefore + 1] = std::string(100, '9');
    pitcrew::deliverTurnState(state);
    runFrames(1);
    engine::Settings& settings = engine::Settings::instance();
    // 61 characters and three dots make 64, for names and scores alike.
    EXPECT_EQ(settings.getString("userName"), std::string(61, 'n') + "...");
    EXPECT_EQ(settings.getString("oppScore1"), std::string(61, '9') + "...");
    settings.setBool("bHasSavedRecords", true);
    settings.setFloat("bestTime0", 40.5f);
    ASSERT_TRUE(settings.flush());
    // Emptied here so that a line found below can only come from reading the file back.
    logLines_.clear();
    settings.open(settings.path());
    EXPECT_EQ(settings.getFloat("bestTime0"), 40.5f);
    EXPECT_TRUE(logLines_.empty()) << logLines_.front();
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
                // The own id carries sender and number, as in "3:17", and comes back in the log as
                // "usr = 3:17" once a frame hands the state over.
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
    // Ends once all 480 states have arrived; the limit of 1000 frames turns a lost state into a
    // failure instead of an endless loop.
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
    // Comparing with 0 to 59 catches a lost, doubled or swapped state within a thread. The order
    // between threads is left open.
    for (const auto& [t, sequence] : byThread) EXPECT_EQ(sequence, inOrder) << "thread " << t;
}

}  // namespace
