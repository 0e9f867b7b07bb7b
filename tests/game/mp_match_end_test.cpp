// The match screen says whose turn it is, waits for the opponent, ends the match with its
// result, and shows the manager's word on the search, the invite code and the connection,
// without moving what it already places.
#include <string>
#include <utility>
#include <vector>

#include "mp_fixture.h"
#include "multiplayer/match_notice.h"
#include "multiplayer/match_progress.h"
#include "multiplayer/turn_state_intake.h"
#include "state/shared_class.h"

namespace {

using pitcrew::TurnHolder;

class MatchEnd : public MultiplayerTest {};

// Needs no screen: standingOf turns the score texts of both sides into a standing, and turnLine
// words it from that, the holder and the opponent's name.
TEST(MatchProgress, TheTurnLineSaysWhoPlaysAndHowTheMatchEnded) {
    using Scores = std::array<std::string, pitcrew::kMatchRounds>;
    struct Case {
        const char* name;
        Scores own, opp;
        TurnHolder holder;
        std::string line;
    };
    // "0" marks a round not played yet.
    const Scores none = {"0", "0", "0", "0", "0"};
    // Three rounds won, and the larger total: 4:19.500 against 4:10.000.
    const Scores fast = {"  40.000", "  40.000", "  40.000", "1:00.000", "1:19.500"};
    const Scores slow = {"  50.000", "  50.000", "  50.000", "  50.000", "  50.000"};
    // The round named is the one the holder has to play: with one own time and none from Sam it is
    // still round 1, with two each it is round 3. Once all ten times are in, the totals decide and
    // the holder no longer counts. For a thousandth apart, 250.001 loses to 250.000. If nobody
    // holds the turn before that, the totals are not compared and the line names no winner.
    const Case cases[] = {
        {"the first round", none, none, TurnHolder::kOwn, "Your turn: round 1"},
        {"waiting for round 1",
         {"  40.000", "0", "0", "0", "0"},
         none,
         TurnHolder::kOpponent,
         "Waiting for Sam: round 1"},
        {"round 3 is ours",
         {"  40.000", "1:40.000", "0", "0", "0"},
         {"  41.000", "  39.000", "0", "0", "0"},
         TurnHolder::kOwn,
         "Your turn: round 3"},
        // Five rounds: the smaller total wins, however many rounds each won.
        {"the smaller total", slow, fast, TurnHolder::kNobody, "Match over: you win by 9.500 s"},
        {"the larger total", fast, slow, TurnHolder::kNobody, "Match over: Sam wins by 9.500 s"},
        {"over by its rounds, whoever the holder", slow, fast, TurnHolder::kOwn,
         "Match over: you win by 9.500 s"},
        {"a thousandth apart",
         {"  50.001", "  50.000", "  50.000", "  50.000", "  50.000"},
         slow,
         TurnHolder::kNobody,
         "Match over: Sam wins by 0.001 s"},
        {"the same total", slow, slow, TurnHolder::kNobody, "Match over: a draw"},
        {"ended early, no word on the winner",
         {"  40.000", "  40.000", "0", "0", "0"},
         {"  41.000", "0", "0", "0", "0"},
         TurnHolder::kNobody,
         "Match over"},
    };
    for (const Case& c : cases) {
        const auto standing = pitcrew::standingOf(c.own, c.opp);
        EXPECT_EQ(pitcrew::turnLine(standing, c.holder, "Sam"), c.line) << c.name;
    }
    // Given up or forfeited: the manager's word.
    const auto early = pitcrew::standingOf({"  40.000", "0", "0", "0", "0"}, none);
    // With only one time in, there is no margin to give, so these lines carry the winner without
    // seconds.
    const std::pair<pitcrew::MatchWinner, std::string> said[] = {
        {pitcrew::MatchWinner::kOwn, "Match over: you win"},
        {pitcrew::MatchWinner::kOpponent, "Match over: Sam wins"},
        {pitcrew::MatchWinner::kNobody, "Match over: a draw"},
    };
    for (const auto& [winner, line] : said)
        EXPECT_EQ(pitcrew::turnLine(early, TurnHolder::kNobody, "Sam", winner), line);
    // One minute is 60 s, so 60 + 2.5 gives 62.5. Both expected values are exact in binary, which
    // allows a plain equality check.
    EXPECT_EQ(pitcrew::secondsOfTimeText("1:02.500"), 62.5);
    EXPECT_EQ(pitcrew::secondsOfTimeText("  09.125"), 9.125);
    // A time is eight characters, a minute digit and colon or two spaces in front of the seconds.
    // One space too few, seconds above 59 or a trailing character give no value, and neither do
    // "0" and "1", which the settings can hold for a round without a time.
    for (const char* text : {"0", "", "1", "52.5", "1:75.000", " 09.125", "1:02.500x"})
        EXPECT_FALSE(pitcrew::secondsOfTimeText(text).has_value()) << text;
}

TEST_F(MatchEnd, AFinishedMatchShowsItsResultAndOffersNoTurn) {
    QRN_Multiplayer* mp = openScreen();
    ASSERT_NE(mp, nullptr);
    // After four rounds the totals are 180 s against 200 s, with round 5 open on both sides.
    const Scores own = {"  40.000", "  40.000", "  40.000", "  60.000", "0"};
    const Scores opp = {"  50.000", "  50.000", "  50.000", "  50.000", "0"};
    mp->onGameBack(turnState("me", own, opp));
    EXPECT_EQ(shown().at("turnLine"), "Your turn: round 5");
    EXPECT_TRUE(shown().at("pitNowVisible"));
    EXPECT_EQ(shown().at("rows").at(4).at("own"), pitcrew::kNotPlayedText);

    // Copies, because the unfinished scores are needed again further down.
    Scores ownDone = own, oppDone = opp;
    ownDone[4] = "  39.000";
    oppDone[4] = "  38.000";
    mp->onGameBack(turnState("none", ownDone, oppDone));
    // 180 + 39 is 219 s against 200 + 38, or 238 s: 19 s apart.
    EXPECT_EQ(shown().at("turnLine"), "Match over: you win by 19.000 s");
    // A state that passes the turn to the opponent leaves an offered pit button in place; the end
    // of the match takes it away.
    EXPECT_FALSE(shown().at("pitNowVisible"));

    // Given up by the opponent before the end: the manager names the winner.
    mp->onGameBack(turnState("me", own, opp));
    // The state below says only that nobody holds the turn; the winner comes from this notice,
    // taken in the same frame.
    pitcrew::deliverMatchNotice("result", "you");
    pitcrew::deliverTurnState(turnState("none", own, opp));
    runFrames(1);
    EXPECT_EQ(shown().at("turnLine"), "Match over: you win");
    EXPECT_FALSE(shown().at("pitNowVisible"));
}

TEST_F(MatchEnd, BackFromTheLastRoundTheScreenWaitsOrEnds) {
    struct Case {
        const char* oppScore5;
        std::string line;
    };
    const Case cases[] = {{"0", "Waiting for Speedy Sam: round 5"},
                          {"  30.000", "Match over: Speedy Sam wins by 28.000 s"}};
    for (const Case& c : cases) {
        // Keeps the previous case's stored scores out of this one.
        engine::Settings::instance().clearInMemory();
        auto& settings = engine::Settings::instance();
        settings.setString("oppName", "Speedy Sam");
        for (int n = 1; n <= 4; ++n) {
            settings.setString("myScore" + std::to_string(n), "  50.000");
            // Four rounds give the opponent 55 + 3 * 45 = 190 s against 200 s of our own. With 48
            // s placed in round 5 we have 248 s, and an opponent's 30 s makes 220 s, hence 28 s.
            settings.setString("oppScore" + std::to_string(n), n == 1 ? "  55.000" : "  45.000");
        }
        // The "0" has to be written: a score missing from the settings reads as "1", which does
        // not count as unplayed, and the turn's time would find no place.
        settings.setString("myScore5", "0");
        settings.setString("oppScore5", c.oppScore5);
        auto* shared = QRN_SharedClass::sharedInstance();
        // Set for each case, since building the screen uses the flag up.
        shared->isMultiplayer = true;
        shared->lastMultiplayerTimeText = "  48.000";
        ASSERT_NE(openScreen(), nullptr);
        EXPECT_EQ(shown().at("rows").at(4).at("own"), "  48.000");
        EXPECT_EQ(shown().at("turnLine"), c.line);
    }
}

TEST_F(MatchEnd, TheManagersNoticesShowAtTheTopUntilTheyAreOver) {
    ASSERT_NE(openScreen(), nullptr);
    // Delivers one notice, lets a frame take it and returns the line then shown, so each check
    // below builds on the notices before it.
    const auto noticeAfter = [this](const char* kind, const char* detail) {
        pitcrew::deliverMatchNotice(kind, detail);
        runFrames(1);
        return shown().at("notice").get<std::string>();
    };
    EXPECT_EQ(shown().at("notice"), "");
    EXPECT_EQ(noticeAfter("invite", "K7P2QX"), "Invite code: K7P2QX");
    EXPECT_TRUE(shown().at("selectionVisible"));  // shown beside the opponent choice
    EXPECT_EQ(noticeAfter("offline", ""), "Connection lost: retrying...");
    // The lost connection covers the search without erasing it: the search line comes up once the
    // connection is back.
    EXPECT_EQ(noticeAfter("searching", ""), "Connection lost: retrying...");
    EXPECT_EQ(noticeAfter("online", ""), "Looking for an opponent...");
    EXPECT_EQ(noticeAfter("message", "No match has the code\nQQQQQQ"),
              "No match has the code\nQQQQQQ");
    logLines_.clear();
    // An unknown kind leaves the notice as it was, and its line break is escaped so that the log
    // entry stays on one line.
    EXPECT_EQ(noticeAfter("bogus\n", "x"), "No match has the code\nQQQQQQ");
    EXPECT_TRUE(logged("match notice dropped: unknown kind \"bogus\\n\""));

    // An opponent found: the search is over; a screen built later shows what still holds.
    pitcrew::deliverMatchNotice("searching", "");
    pitcrew::deliverTurnState(turnState("me"));
    runFrames(1);
    EXPECT_EQ(shown().at("notice"), "");
    // Unlike the search, a lost connection outlasts an arriving turn state; only "online" ends it.
    pitcrew::deliverMatchNotice("offline", "");
    pitcrew::deliverTurnState(turnState("me"));
    runFrames(1);
    EXPECT_EQ(shown().at("notice"), "Connection lost: retrying...");
    pitcrew::deliverMatchNotice("online", "");
    runFrames(1);
    EXPECT_EQ(shown().at("notice"), "");
    pitcrew::deliverMatchNotice("joining", "ABC123");
    runFrames(1);
    // The new screen got no notice of its own, so what it shows must be kept outside the screen
    // object.
    ASSERT_NE(openScreen(), nullptr);
    EXPECT_EQ(shown().at("notice"), "Joining ABC123...");
}

}  // namespace
