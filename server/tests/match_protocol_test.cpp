// The protocol end to end over HTTP and WebSocket, against both stores.
#include <gtest/gtest.h>

#include "secrets.h"
#include "server_harness.h"

namespace pitcrew::server::testing {
namespace {

using Protocol = ServiceTest;

// Callers append /start or /replay. The number goes in unchecked, so a test can also build paths
// for rounds outside 1 to 5, such as 0 and 6.
std::string roundPath(const std::string& match, int n) {
    return "/v1/matches/" + match + "/rounds/" + std::to_string(n);
}

// Follows one token from sign-up through a request to its row in the store, then tries tokens that
// must fail.
TEST_P(Protocol, PlayersAreAnonymousAndEveryRequestIsAuthenticated) {
    const Player ann = newPlayer("Ann");
    EXPECT_EQ(ann.id.size(), 32u);
    // The token is the id, a dot and 32 random bytes: 256 bits of secret.
    EXPECT_EQ(ann.token.substr(0, 33), ann.id + ".");
    // 32 bytes are 256 bits; at six bits a character that takes 43 characters without padding.
    // They follow the 33 characters of id and dot, 76 in all.
    EXPECT_EQ(ann.token.size(), 33u + 43u);
    const Reply me = as(ann, "GET", "/v1/me");
    EXPECT_EQ(me.status, 200);
    EXPECT_EQ(me.body["name"], "Ann");

    // Only a hash of the token is kept.
    instance_->database().transact([&](SqlTransaction& tx) {
        const auto rows = tx.exec("SELECT token_hash FROM players WHERE id = $1", {ann.id});
        ASSERT_EQ(rows.size(), 1u);
        // Only the part after the dot is searched for, because the id before it is no secret. The
        // next check pins the hash to the whole token, id and dot included.
        EXPECT_EQ(rows[0].text(0).find(ann.token.substr(33)), std::string::npos);
        EXPECT_EQ(rows[0].text(0), sha256Hex(ann.token));
    });

    // Keeps Ann's real id and the right length, so only the secret itself can be the ground for
    // refusal.
    const std::string wrongSecret = ann.token.substr(0, 33) + std::string(43, 'A');
    // The empty token makes call() leave the Authorization header out, which covers a request with
    // no credentials. The last two are a valid token with one character too many and a string of
    // the right length, 33 + 43 = 76, with no id in it.
    for (const std::string& token : {std::string(""), std::string("nonsense"), wrongSecret,
                                     ann.token + "x", std::string(76, '.')}) {
        const Reply r = call(port_, "GET", "/v1/me", "", token);
        EXPECT_EQ(r.status, 401) << token;
        EXPECT_EQ(r.error(), "unauthorized");
    }
}

// The limit is 64 characters, so the table holds names of 64 and 65 to pin both sides of it. The
// valid names come first, and each one really renames Ann.
TEST_P(Protocol, DisplayNamesAreBounded) {
    const Player ann = newPlayer("Ann");
    struct Case {
        std::string name;
        bool valid;
    } cases[] = {
        {"Bo", true},
        {std::string(64, 'x'), true},
        {"\xc3\xa9t\xc3\xa9", true},  // two-byte characters count once
        {std::string(65, 'x'), false},
        {"", false},
        {"   ", false},
        {"a\nb", false},
        {"\xff\xfe", false},
        {"\xed\xa0\x80", false},  // a surrogate's bytes
    };
    for (const auto& c : cases) {
        // Bytes that are not UTF-8 go out as they are, as a client might send them.
        std::string body;
        // dump() throws on a string that is not valid UTF-8, which happens for the last two names.
        // Their body is then put together by hand, and this works because neither holds a quote or
        // a backslash.
        try {
            body = Json{{"name", c.name}}.dump();
        } catch (const Json::exception&) {
            body = "{\"name\":\"" + c.name + "\"}";
        }
        const Reply r = call(port_, "POST", "/v1/me/name", body, ann.token);
        if (c.valid) {
            EXPECT_EQ(r.status, 200) << c.name;
            EXPECT_EQ(as(ann, "GET", "/v1/me").body["name"], c.name);
        } else {
            // Either error will do: a body with broken bytes may already fail as JSON, while a
            // well-formed body with a bad name gets as far as the rule for names.
            EXPECT_TRUE(r.error() == "name_invalid" || r.error() == "bad_request") << c.name;
            // Compared with the refused name and not with "Ann", because the valid cases before it
            // have already renamed her.
            EXPECT_NE(as(ann, "GET", "/v1/me").body["name"], c.name);
        }
    }
}

// One table of bad requests, each with the status and the error code it must give, run against a
// match that must look the same afterwards.
TEST_P(Protocol, BadInputGetsAClearErrorAndChangesNothing) {
    const Player ann = newPlayer("Ann");
    const Player bo = newPlayer("Bo");
    const std::string match = friendMatch(ann, bo);
    // The whole reply is kept as text, so a change in any field Ann can see shows up in the
    // comparison at the end. The test never calls advance(), so the service's clock stands still
    // between the two.
    const std::string before = as(ann, "GET", "/v1/matches/" + match).body.dump();
    // Rounds 0 and 6 lie just outside the range and give 400, while round 2 exists but is not open
    // until round 1 is played, hence 409. The claimed times are a negative number, a fraction and
    // 2^64 - 1, which is a whole number but too large for a signed 64-bit integer. The replay with
    // a well-formed body gets past those checks and fails on its token instead.
    struct Case {
        std::string method, target, body;
        int status;
        std::string error;
    } cases[] = {
        {"POST", "/v1/queue", "{", 400, "bad_request"},
        {"POST", "/v1/queue", "[]", 400, "bad_request"},
        {"POST", "/v1/queue", R"({"extra":1})", 400, "bad_request"},
        {"POST", "/v1/me/name", R"({"name":5})", 400, "bad_request"},
        {"POST", "/v1/me/name", R"({})", 400, "bad_request"},
        {"POST", roundPath(match, 0) + "/start", "{}", 400, "bad_request"},
        {"POST", roundPath(match, 6) + "/start", "{}", 400, "bad_request"},
        {"POST", roundPath(match, 2) + "/start", "{}", 409, "round_not_open"},
        {"POST", roundPath(match, 1) + "/replay",
         R"({"round_token":"x","claimed_time_ms":-1,"replay":"e30="})", 400, "bad_request"},
        {"POST", roundPath(match, 1) + "/replay",
         R"({"round_token":"x","claimed_time_ms":1.5,"replay":"e30="})", 400, "bad_request"},
        {"POST", roundPath(match, 1) + "/replay",
         R"({"round_token":"x","claimed_time_ms":18446744073709551615,"replay":"e30="})", 400,
         "bad_request"},
        {"POST", roundPath(match, 1) + "/replay",
         R"({"round_token":"abc","claimed_time_ms":1000,"replay":"e30="})", 409,
         "round_token_unknown"},
        {"GET", "/v1/matches/" + std::string(32, 'f'), "", 404, "match_unknown"},
        {"GET", "/v1/matches/'%20OR%201=1", "", 404, "match_unknown"},
        {"POST", "/v1/invites/ABCDEF/accept", "{}", 404, "invite_unknown"},
        {"POST", "/v1/invites/x'--/accept", "{}", 404, "invite_unknown"},
        {"GET", "/v1/nothing", "", 404, "not_found"},
        {"GET", "/v2/me", "", 404, "unsupported_version"},
        {"PUT", "/v1/me", "", 405, "method_not_allowed"},
        {"GET", "/v1/events?after=abc", "", 400, "bad_request"},
        {"GET", "/v1/events?wait=99", "", 400, "bad_request"},
        {"GET", "/v1/events?other=1", "", 400, "bad_request"},
    };
    // Each request carries Ann's valid token, so a refusal comes from the request itself and not
    // from authentication.
    for (const auto& c : cases) {
        const Reply r = call(port_, c.method, c.target, c.body, ann.token);
        EXPECT_EQ(r.status, c.status) << c.method << " " << c.target << " " << c.body;
        EXPECT_EQ(r.error(), c.error) << c.method << " " << c.target << " " << c.body;
    }
    EXPECT_EQ(as(ann, "GET", "/v1/matches/" + match).body.dump(), before);
    EXPECT_EQ(as(ann, "GET", "/v1/me").body["name"], "Ann");
}

TEST_P(Protocol, OversizedBodiesAreRefused) {
    const Player ann = newPlayer("Ann");
    // The name is also far over 64 characters, so a 413 in place of name_invalid shows that the
    // size of the body is judged before its content.
    const Reply big = call(port_, "POST", "/v1/me/name",
                           Json{{"name", std::string(20000, 'x')}}.dump(), ann.token);
    EXPECT_EQ(big.status, 413);
    EXPECT_EQ(big.error(), "too_large");
    EXPECT_EQ(as(ann, "GET", "/v1/me").body["name"], "Ann");
}

// Four players go through the queue: two are paired, one waits in vain and then leaves, and the
// last one shows that the place was given up.
TEST_P(Protocol, RandomOpponentsArePairedAndAWaitEnds) {
    const Player ann = newPlayer("Ann"), bo = newPlayer("Bo"), cy = newPlayer("Cy");
    EXPECT_EQ(as(ann, "POST", "/v1/queue").body["status"], "waiting");
    // Asking again while waiting keeps the place; a player never meets themself.
    advance(1000);
    const Reply again = as(ann, "POST", "/v1/queue");
    EXPECT_EQ(again.body["status"], "waiting");
    // The clock has moved 1000 ms since Ann's first request, so an unchanged place still carries
    // the time of that first request. A place taken anew would show now().
    EXPECT_EQ(again.body["since_ms"], now() - 1000);
    // Ann is the only one waiting, so Bo is paired within his own request and gets the match in
    // the reply.
    const Reply boJoins = as(bo, "POST", "/v1/queue");
    ASSERT_EQ(boJoins.body["status"], "matched") << boJoins.body;
    EXPECT_EQ(boJoins.body["match"]["opponent"]["name"], "Ann");
    EXPECT_EQ(boJoins.body["match"]["kind"], "random");
    // Ann, paired while she waited, learns of it when she asks.
    const Reply annAsks = as(ann, "POST", "/v1/queue");
    ASSERT_EQ(annAsks.body["status"], "matched");
    EXPECT_EQ(annAsks.body["match"]["match_id"], boJoins.body["match"]["match_id"]);
    EXPECT_EQ(annAsks.body["match"]["opponent"]["name"], "Bo");
    // Nobody comes for Cy within the wait.
    EXPECT_EQ(as(cy, "POST", "/v1/queue").body["status"], "waiting");
    // The clock moves by exactly the allowed wait, so a wait that has just reached the limit
    // already counts as expired.
    advance(options_.rules.queueWaitMs);
    EXPECT_EQ(as(cy, "POST", "/v1/queue").body["status"], "expired");
    EXPECT_EQ(as(cy, "GET", "/v1/matches").body["matches"].size(), 0u);
    // Leaving the queue: a later player waits instead of meeting Cy.
    EXPECT_EQ(as(cy, "POST", "/v1/queue").body["status"], "waiting");
    EXPECT_EQ(as(cy, "DELETE", "/v1/queue").body["status"], "left");
    // Had the DELETE left Cy's entry behind, Di would be matched with Cy here.
    EXPECT_EQ(as(newPlayer("Di"), "POST", "/v1/queue").body["status"], "waiting");
}

TEST_P(Protocol, FriendsMeetByInviteCode) {
    const Player ann = newPlayer("Ann"), bo = newPlayer("Bo"), cy = newPlayer("Cy");
    const Reply invite = as(ann, "POST", "/v1/invites");
    ASSERT_EQ(invite.status, 200);
    const std::string code = invite.body["code"];
    ASSERT_EQ(code.size(), 6u);
    // I, O, 0 and 1 are easily taken for one another when a code is read out or typed, so none of
    // them may appear.
    EXPECT_EQ(code.find_first_of("IO01"), std::string::npos);
    EXPECT_EQ(invite.body["link"], "http://127.0.0.1:" + std::to_string(port_) + "/?join=" + code);
    // The refusal must not use up the invite, since Bo accepts the same code a few steps later.
    EXPECT_EQ(as(ann, "POST", "/v1/invites/" + code + "/accept").error(), "invite_own");
    // Bo sends the code in lower case, so codes must be matched without regard to case.
    std::string lower = code;
    for (char& c : lower) c = char(std::tolower(c));
    const Reply accepted = as(bo, "POST", "/v1/invites/" + lower + "/accept");
    ASSERT_EQ(accepted.status, 200) << accepted.body;
    EXPECT_EQ(accepted.body["match"]["kind"], "friend");
    EXPECT_EQ(accepted.body["match"]["opponent"]["name"], "Ann");
    // Ann has not played either. Both players may play an open round in whichever order they like,
    // so it can be the turn of both at once.
    EXPECT_EQ(accepted.body["match"]["your_turn"], true);
    // One match per invite; an expired one is gone.
    EXPECT_EQ(as(cy, "POST", "/v1/invites/" + code + "/accept").error(), "invite_unknown");
    const std::string second = as(ann, "POST", "/v1/invites").body["code"];
    // Moves the clock by exactly the lifetime, at which point the invite must already be gone.
    advance(options_.rules.inviteLifetimeMs);
    EXPECT_EQ(as(cy, "POST", "/v1/invites/" + second + "/accept").error(), "invite_unknown");
    // Only Bo's acceptance made a match; the refused attempts and the expired invite left none.
    EXPECT_EQ(as(ann, "GET", "/v1/matches").body["matches"].size(), 1u);
}

TEST_P(Protocol, AWholeMatchOfFiveRounds) {
    const Player ann = newPlayer("Ann"), bo = newPlayer("Bo");
    const std::string match = friendMatch(ann, bo);
    // Halves, quarters and eighths are exact in binary, so the conversion to milliseconds is exact
    // too. Ann's times add up to 203.5 s and Bo's to 227.625 s, and the lower total wins.
    const double annTimes[] = {41.25, 39.5, 44.25, 38.0, 40.5};
    const double boTimes[] = {40.0, 42.125, 39.0, 61.5, 45.0};
    for (int n = 1; n <= 5; ++n) {
        // Bo plays first; Ann sees that he played but not his time until she has played.
        const Reply boPlays = playRound(bo, match, n, boTimes[n - 1]);
        ASSERT_EQ(boPlays.status, 200) << boPlays.body;
        EXPECT_EQ(boPlays.body["time_ms"], std::llround(boTimes[n - 1] * 1000));
        const Json seen = as(ann, "GET", "/v1/matches/" + match).body;
        EXPECT_EQ(seen["round"], n);
        EXPECT_EQ(seen["your_turn"], true);
        EXPECT_EQ(seen["rounds"][n - 1]["opponent"]["state"], "played");
        // The missing field is the point here: Ann learns that Bo has played, but the reply must
        // not hold his time before she has played herself.
        EXPECT_FALSE(seen["rounds"][n - 1]["opponent"].contains("time_ms"));
        EXPECT_EQ(as(bo, "GET", "/v1/matches/" + match).body["your_turn"], false);
        const Reply annPlays = playRound(ann, match, n, annTimes[n - 1]);
        ASSERT_EQ(annPlays.status, 200) << annPlays.body;
    }
    const Json end = as(ann, "GET", "/v1/matches/" + match).body;
    EXPECT_EQ(end["state"], "over");
    EXPECT_EQ(end["round"], nullptr);
    EXPECT_EQ(end["result"]["reason"], "rounds");
    EXPECT_EQ(end["result"]["your_total_ms"], 203500);
    EXPECT_EQ(end["result"]["opponent_total_ms"], 227625);
    EXPECT_EQ(end["result"]["winner"], "you");
    // Results are told from the side of the player who asks, so the same outcome reads "you" for
    // Ann and "opponent" for Bo.
    EXPECT_EQ(as(bo, "GET", "/v1/matches/" + match).body["result"]["winner"], "opponent");
    // Times are set to a width of eight characters: 44.25 s gets two leading spaces, and 61.5 s
    // becomes one minute and 1.500 s.
    EXPECT_EQ(end["rounds"][2]["you"]["time_text"], "  44.250");
    EXPECT_EQ(end["rounds"][3]["opponent"]["time_text"], "1:01.500");
    EXPECT_EQ(as(ann, "POST", roundPath(match, 5) + "/start").error(), "match_over");
}

// A forged round is refused, and the round stays the player's to play.
TEST_P(Protocol, ForgedRoundsAreRefused) {
    const Player ann = newPlayer("Ann"), bo = newPlayer("Bo");
    const std::string match = friendMatch(ann, bo);
    const std::string round1 = roundPath(match, 1);
    // Gives an empty string when the reply holds no token, so a failed start is reported here and
    // the test goes on.
    const auto start = [&](const std::string& round) {
        const Reply r = as(ann, "POST", round + "/start");
        EXPECT_EQ(r.status, 200) << r.body;
        return r.body.value("round_token", "");
    };
    // Unlike playRound(), this takes the token, the claimed time and the replay separately and
    // leaves the clock alone, so that they can contradict one another.
    const auto upload = [&](const std::string& round, const std::string& token,
                            std::int64_t claimed, const std::string& replay) {
        return as(ann, "POST", round + "/replay",
                  {{"round_token", token}, {"claimed_time_ms", claimed}, {"replay", replay}});
    };
    const auto unplayed = [&] {
        const Json m = as(ann, "GET", "/v1/matches/" + match).body;
        return m["round"] == 1 && m["rounds"][0]["you"]["state"] != "played";
    };
    // waitMs is the time on the clock between start and upload. At 60 steps a second, 3075 steps
    // last 51.25 s, so 52000 ms is long enough and 40000 ms is not. Each row breaks one rule and
    // keeps to the others, so its error can be told apart; the first, for instance, claims 30 s
    // for a replay of 41.25 s.
    struct Case {
        const char* what;
        std::int64_t claimed;
        std::string replay;
        std::int64_t waitMs;
        std::string error;
    } cases[] = {
        {"an edited time", 30000, standInReplay(41.25, 3075), 52000, "time_mismatch"},
        {"faster than real time", 41250, standInReplay(41.25, 3075), 40000,
         "faster_than_real_time"},
        {"another build", 41250, standInReplay(41.25, 3075, true, "other"), 52000,
         "replay_other_build"},
        {"not a finished stop", 41250, standInReplay(41.25, 3075, false), 52000,
         "replay_not_finished"},
        {"not a replay", 41250, base64Encode("garbage"), 52000, "replay_invalid"},
    };
    for (const auto& c : cases) {
        // The token of the row before is used up, so each row has to start the round again to get
        // a new one.
        const std::string token = start(round1);
        advance(c.waitMs);
        const Reply r = upload(round1, token, c.claimed, c.replay);
        EXPECT_EQ(r.status, 422) << c.what;
        EXPECT_EQ(r.error(), c.error) << c.what;
        EXPECT_TRUE(unplayed()) << c.what;
        // Each token is single use, whatever its verdict.
        EXPECT_EQ(upload(round1, token, 41250, standInReplay(41.25, 3075)).error(),
                  "round_token_used")
            << c.what;
    }
    // The real one counts, once.
    const std::string replay = standInReplay(41.25, 3075);
    const std::string token = start(round1);
    advance(52000);
    ASSERT_EQ(upload(round1, token, 41250, replay).status, 200);
    EXPECT_EQ(upload(round1, token, 41250, replay).error(), "round_token_used");
    // A replay of another round: the same stop sent again for round 2.
    ASSERT_EQ(playRound(bo, match, 1, 40.0).status, 200);
    const std::string round2 = roundPath(match, 2);
    const std::string token2 = start(round2);
    advance(52000);
    // The token is new and enough time has passed, so what remains is that this recording has
    // already counted in round 1.
    EXPECT_EQ(upload(round2, token2, 41250, replay).error(), "replay_reused");
    // A token of another round, or none ever issued.
    const std::string token2b = start(round2);
    EXPECT_EQ(upload(round2, token, 41250, standInReplay(41.25, 3075)).error(),
              "round_token_unknown");
    EXPECT_EQ(upload(round2, std::string(43, 'A'), 41250, standInReplay(41.25, 3075)).error(),
              "round_token_unknown");
    const Json m = as(ann, "GET", "/v1/matches/" + match).body;
    // The accepted time of round 1 must have come through all the refused uploads unchanged.
    EXPECT_EQ(m["rounds"][0]["you"]["time_ms"], 41250);
    EXPECT_NE(m["rounds"][1]["you"]["state"], "played");
    EXPECT_FALSE(token2b.empty());
}

TEST_P(Protocol, AStartedRoundKeepsItsTokenAndClock) {
    const Player ann = newPlayer("Ann"), bo = newPlayer("Bo");
    const std::string match = friendMatch(ann, bo);
    const Reply first = as(ann, "POST", roundPath(match, 1) + "/start");
    // Asking again five seconds later must not begin the round anew: the token stays valid and the
    // time is still counted from the first start.
    advance(5000);
    const Reply again = as(ann, "POST", roundPath(match, 1) + "/start");
    EXPECT_EQ(again.body["round_token"], first.body["round_token"]);
    EXPECT_EQ(again.body["issued_at_ms"], first.body["issued_at_ms"]);
}

// Uses two matches of Ann's side by side: Bo lets the deadline of one pass, and Cy gives up the
// other.
TEST_P(Protocol, AMissedDeadlineForfeitsAndGivingUpLoses) {
    const Player ann = newPlayer("Ann"), bo = newPlayer("Bo"), cy = newPlayer("Cy");
    const std::string late = friendMatch(ann, bo);
    const std::string quit = friendMatch(ann, cy);
    ASSERT_EQ(playRound(ann, late, 1, 41.0).status, 200);
    const Reply gaveUp = as(cy, "POST", "/v1/matches/" + quit + "/give_up");
    EXPECT_EQ(gaveUp.body["result"]["winner"], "opponent");
    EXPECT_EQ(gaveUp.body["result"]["reason"], "gave_up");
    EXPECT_EQ(as(cy, "POST", "/v1/matches/" + quit + "/give_up").error(), "match_over");

    // In this match only Ann has played round 1, so it is Bo's turn that runs out.
    advance(options_.rules.turnDeadlineMs);
    // The sweep runs in the background.
    Json m;
    // SetUp() has the sweep run every 50 ms. The loop allows it 100 pauses of 20 ms, two seconds
    // or more of real time, and stops as soon as the match is over.
    for (int i = 0; i < 100; ++i) {
        m = as(ann, "GET", "/v1/matches/" + late).body;
        if (m["state"] == "over") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(m["state"], "over");
    EXPECT_EQ(m["result"]["reason"], "forfeit");
    EXPECT_EQ(m["result"]["winner"], "you");
    EXPECT_EQ(as(bo, "GET", "/v1/matches/" + late).body["result"]["winner"], "opponent");
}

TEST_P(Protocol, NotificationsCatchUpOnReconnect) {
    const Player ann = newPlayer("Ann"), bo = newPlayer("Bo");
    std::string match;
    std::int64_t lastSeen = 0;
    {
        // Lives only in this block, so the connection is closed before Bo plays. The match is made
        // after the welcome, so its events come in live.
        SocketClient socket(port_, ann.token, 0);
        const Json welcome = socket.next();
        ASSERT_EQ(welcome["type"], "welcome") << welcome;
        match = friendMatch(ann, bo);
        const Json started = socket.next();
        EXPECT_EQ(started["event"]["kind"], "match_started");
        const Json turn = socket.next();
        EXPECT_EQ(turn["event"]["kind"], "your_turn");
        EXPECT_EQ(turn["event"]["round"], 1);
        lastSeen = turn["event"]["seq"];
    }
    // While Ann is away Bo plays round 1.
    ASSERT_EQ(playRound(bo, match, 1, 40.0).status, 200);
    // The last number Ann saw goes into the hello, and the service answers with what came after
    // it.
    SocketClient socket(port_, ann.token, lastSeen);
    EXPECT_EQ(socket.next()["type"], "welcome");
    const Json missed = socket.next();
    EXPECT_EQ(missed["event"]["kind"], "opponent_played");
    EXPECT_EQ(missed["event"]["round"], 1);
    // The next number in line shows that nothing was skipped while she was away.
    EXPECT_EQ(missed["event"]["seq"], lastSeen + 1);
    // And live: Ann's own round, then round 2 opens.
    ASSERT_EQ(playRound(ann, match, 1, 41.0).status, 200);
    EXPECT_EQ(socket.next()["event"]["kind"], "round_accepted");
    const Json opened = socket.next();
    EXPECT_EQ(opened["event"]["kind"], "your_turn");
    EXPECT_EQ(opened["event"]["round"], 2);
    // The same list by plain HTTP.
    const Json polled = as(ann, "GET", "/v1/events?after=" + std::to_string(lastSeen)).body;
    // The three are opponent_played, round_accepted and your_turn, the same events and order as on
    // the socket.
    ASSERT_EQ(polled["events"].size(), 3u);
    EXPECT_EQ(polled["events"][2]["kind"], "your_turn");
}

TEST_P(Protocol, ABadHelloClosesTheSocket) {
    // The token travels in the first message and not in the handshake, so the connection opens and
    // the refusal comes as a message.
    SocketClient socket(port_, "not a token", 0);
    const Json reply = socket.next();
    EXPECT_EQ(reply["type"], "error");
    EXPECT_EQ(reply["error"], "unauthorized");
}

TEST_P(Protocol, ALongPollWakesOnTheNextEvent) {
    const Player ann = newPlayer("Ann"), bo = newPlayer("Bo");
    const std::string match = friendMatch(ann, bo);
    // Taken after the match was made, so the events of its start do not end the poll at once.
    const std::int64_t last = as(ann, "GET", "/v1/events").body["last_seq"];
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        as(bo, "POST", "/v1/matches/" + match + "/give_up");
    });
    const auto began = std::chrono::steady_clock::now();
    const Reply polled = as(ann, "GET", "/v1/events?after=" + std::to_string(last) + "&wait=20");
    // Joined before the first ASSERT: a failing ASSERT leaves the function, and destroying a
    // thread that is still joinable ends the whole process.
    later.join();
    // Ten seconds leaves ample room over the 300 ms delay, yet is less than a poll that sits out
    // its whole wait.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
    ASSERT_EQ(polled.status, 200);
    ASSERT_EQ(polled.body["events"].size(), 1u);
    EXPECT_EQ(polled.body["events"][0]["kind"], "match_over");
}

TEST_P(Protocol, RateLimitsRefuseAFlood) {
    // An instance takes its options when it is built, so new limits need a restart. The address
    // limit is set high because all test requests come from one address and the player's limit is
    // the one to be hit.
    stopService();
    options_.limits.perPlayer = Rate{1, 5};
    options_.limits.perAddress = Rate{1000, 1000};
    startService();
    const Player ann = newPlayer("Ann");
    int refused = 0;
    for (int i = 0; i < 10; ++i) {
        const Reply r = as(ann, "GET", "/v1/me");
        if (r.status == 429) {
            ++refused;
            EXPECT_EQ(r.error(), "rate_limited");
            EXPECT_FALSE(r.retryAfter.empty());
        }
    }
    // At most six of the ten may get through, one more than the five set above.
    EXPECT_GE(refused, 4);
}

TEST_P(Protocol, AcceptedRoundsSurviveARestart) {
    const Player ann = newPlayer("Ann"), bo = newPlayer("Bo");
    const std::string match = friendMatch(ann, bo);
    ASSERT_EQ(playRound(ann, match, 1, 41.0).status, 200);
    // Destroys the instance, so whatever the next one knows about Ann, her token and her round
    // comes from the store.
    stopService();
    startService();
    const Json m = as(ann, "GET", "/v1/matches/" + match).body;
    EXPECT_EQ(m["rounds"][0]["you"]["time_ms"], 41000);
}

// Runs every test above once per store. The value reaches freshDatabase() through SetUp(), and the
// PostgreSQL runs are skipped where no server is set up.
INSTANTIATE_TEST_SUITE_P(Stores, Protocol, ::testing::Values("sqlite", "postgres"), storeName);

}  // namespace
}  // namespace pitcrew::server::testing
