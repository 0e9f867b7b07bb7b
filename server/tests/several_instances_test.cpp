// What lets several instances share one store: no state of an instance's own that another
// needs, notifications through the store, verification as work in the store.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "migrations.h"
#include "server_harness.h"

namespace pitcrew::server::testing {
namespace {

// The stand-in verifier, but failing (as a dying worker would) while `broken` is set.
class BreakableVerifier : public StandInVerifier {
  public:
    ReplayCheck check(const std::string& replay) override {
        // Throws before any verdict exists, so the service is left with a replay it has taken in
        // but not judged.
        if (broken) throw std::runtime_error("the worker died");
        return StandInVerifier::check(replay);
    }
    // The test sets it while threads of the service may be reading it.
    std::atomic<bool> broken{false};
};

class Verification : public ServiceTest {
  protected:
    // The base SetUp() builds the service with whatever verifier the pointer names at that moment,
    // so it has to be set before the call.
    void SetUp() override {
        verifierInUse_ = &breakable_;
        ServiceTest::SetUp();
    }
    BreakableVerifier breakable_;
};

TEST_P(Verification, AnInterruptedVerificationIsTakenUpLater) {
    const Player ann = newPlayer("Ann"), bo = newPlayer("Bo");
    const std::string match = friendMatch(ann, bo);
    breakable_.broken = true;
    const Reply pending = playRound(ann, match, 1, 41.0);
    // The upload is taken although the check failed: 202 says the round is kept and still waits
    // for its verdict.
    EXPECT_EQ(pending.status, 202) << pending.body;
    EXPECT_EQ(pending.body["status"], "verifying");
    EXPECT_EQ(as(ann, "GET", "/v1/matches/" + match).body["rounds"][0]["you"]["state"],
              "verifying");
    // The service goes down and comes back; once the lease of the dead worker runs out, the
    // background worker finishes the round.
    stopService();
    // Mended only while no service is running, so the first instance cannot finish the round
    // itself and the second has to find the work in the store.
    breakable_.broken = false;
    startService();
    // One millisecond past the lease, so it has run out for certain.
    advance(options_.rules.verifyLeaseMs + 1);
    Json m;
    // The work is done in the background, so this allows 200 pauses of 20 ms, at least four
    // seconds of real time.
    for (int i = 0; i < 200; ++i) {
        m = as(ann, "GET", "/v1/matches/" + match).body;
        if (m["rounds"][0]["you"]["state"] == "played") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(m["rounds"][0]["you"]["state"], "played");
    EXPECT_EQ(m["rounds"][0]["you"]["time_ms"], 41000);
    const Json events = as(ann, "GET", "/v1/events").body["events"];
    // Bo has not played, so the accepted round is the last thing Ann was told about.
    EXPECT_EQ(events.back()["kind"], "round_accepted");
}

INSTANTIATE_TEST_SUITE_P(Stores, Verification, ::testing::Values("sqlite", "postgres"), storeName);

// Four threads open the same empty database at once. All must get a usable database, and the table
// of migrations must still hold a single row.
TEST(SeveralInstances, MigrationsRunOnceWhenInstancesStartTogether) {
    const std::string url = freshDatabase("postgres");
    if (url.empty()) GTEST_SKIP() << "no PostgreSQL for this run";
    std::vector<std::thread> starts;
    std::atomic<int> ready{0};
    for (int i = 0; i < 4; ++i)
        starts.emplace_back([&] {
            if (openDatabase(url, 2)) ++ready;
        });
    // All four must be done before the count is read, and the threads use url and ready by
    // reference.
    for (auto& t : starts) t.join();
    EXPECT_EQ(ready, 4);
    auto db = openDatabase(url, 1);
    db->transact([](SqlTransaction& tx) {
        EXPECT_EQ(tx.exec("SELECT COUNT(*) FROM schema_migrations").at(0).integer(0), 1);
    });
}

TEST(SeveralInstances, AnyInstanceAnswersAndNotificationsCrossBetweenThem) {
    const std::string url = freshDatabase("postgres");
    if (url.empty()) GTEST_SKIP() << "no PostgreSQL for this run";
    InstanceOptions options;
    options.database = url;
    options.http.port = 0;
    options.limits.perPlayer = options.limits.perAddress = Rate{0, 0};
    StandInVerifier verifier;
    const auto quiet = [](const std::string&) {};
    // Both are declared after the verifier they refer to, so they are destroyed before it. They
    // share the options, and port 0 still gives each a port of its own.
    Instance first(options, verifier, quiet), second(options, verifier, quiet);
    const unsigned short a = first.start(), b = second.start();

    const Json ann = call(a, "POST", "/v1/players", R"({"name":"Ann"})").body;
    const Json bo = call(b, "POST", "/v1/players", R"({"name":"Bo"})").body;
    // Ann's only socket is on the first instance, and her events must arrive there whichever
    // instance handles a request.
    SocketClient socket(a, ann["token"], 0);
    ASSERT_EQ(socket.next()["type"], "welcome");
    // Ann's invite is made on one instance and accepted on the other.
    const Reply invite = call(b, "POST", "/v1/invites", "{}", ann["token"]);
    ASSERT_EQ(invite.status, 200);
    // Bo signed up on the second instance, so the first must accept his token as well as a code it
    // did not issue.
    const Reply accepted =
        call(a, "POST", "/v1/invites/" + invite.body["code"].get<std::string>() + "/accept", "{}",
             bo["token"]);
    ASSERT_EQ(accepted.status, 200);
    EXPECT_EQ(socket.next()["event"]["kind"], "match_started");
    // Bo's round, played through the second instance, reaches Ann's socket on the first.
    const std::string match = accepted.body["match"]["match_id"];
    const std::string round = "/v1/matches/" + match + "/rounds/1";
    const Reply started = call(b, "POST", round + "/start", "{}", bo["token"]);
    ASSERT_EQ(started.status, 200);
    // The round was started on the second instance and is uploaded to the first, which must know
    // the token. This test moves no clock and uploads straight away, so the replay has 60 steps,
    // one second, where playRound() would use 3000.
    const Reply played = call(a, "POST", round + "/replay",
                              Json{{"round_token", started.body["round_token"]},
                                   {"claimed_time_ms", 40000},
                                   {"replay", standInReplay(40.0, 60)}}
                                  .dump(),
                              bo["token"]);
    ASSERT_EQ(played.status, 200) << played.body;
    // Ann's own turn in round 1 dates from the start of the match, so it comes before the news of
    // Bo's round.
    EXPECT_EQ(socket.next()["event"]["kind"], "your_turn");
    const Json notice = socket.next();
    EXPECT_EQ(notice["event"]["kind"], "opponent_played");
    EXPECT_EQ(notice["event"]["round"], 1);
}

}  // namespace
}  // namespace pitcrew::server::testing
