// The service killed outright in the middle of a match, and started again on its store.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "child_process.h"
#include "server_harness.h"

namespace pitcrew::server::testing {
namespace {

// A pitcrew-server process on a free port, with the stand-in verifier.
class ServerProcess {
  public:
    explicit ServerProcess(const std::string& database)
        : child_({PITCREW_SERVER_BINARY, "--port", "0", "--database", database, "--verifier",
                  "stand-in", "--rate-player", "0", "--rate-address", "0", "--rate-signup", "0"},
                 {}, "/dev/stderr") {
        // The first line says where it listens.
        const std::string text = child_.readLine();
        if (text.empty()) throw std::runtime_error("no port line");
        // The port is what follows the last colon, so colons earlier in the line do no harm.
        port = static_cast<unsigned short>(std::stoi(text.substr(text.rfind(':') + 1)));
    }
    ~ServerProcess() { kill9(); }
    // SIGKILL cannot be caught, so the server gets no chance to flush or shut down. done_ makes a
    // second call do nothing, so the destructor sends no signal to the old pid after an explicit
    // kill.
    void kill9() {
        if (done_) return;
        kill(child_.pid(), SIGKILL);
        child_.finish();
        done_ = true;
    }
    unsigned short port = 0;

  private:
    ChildProcess child_;
    bool done_ = false;
};

class CrashRecovery : public ::testing::TestWithParam<std::string> {};

// Plays round n for one player: the start call returns a round token, which must go along with the
// replay. A refused start is returned as it is, so the caller's status check fails on it.
Reply play(unsigned short port, const std::string& token, const std::string& match, int n,
           double seconds) {
    const std::string round = "/v1/matches/" + match + "/rounds/" + std::to_string(n);
    const Reply started = call(port, "POST", round + "/start", "{}", token);
    if (started.status != 200) return started;
    // One second of replay: within the real-time allowance at once.
    return call(port, "POST", round + "/replay",
                Json{{"round_token", started.body["round_token"]},
                     {"claimed_time_ms", std::llround(seconds * 1000)},
                     {"replay", standInReplay(seconds, 60)}}
                    .dump(),
                token);
}

TEST_P(CrashRecovery, NoAcceptedRoundIsLostToSigkill) {
    const std::string database = freshDatabase(GetParam());
    if (database.empty()) GTEST_SKIP() << "no PostgreSQL for this run";
    auto server = std::make_unique<ServerProcess>(database);
    // Captures server by reference and reads its port at each call, since every restarted process
    // may listen on a different one.
    const auto newPlayer = [&](const char* name) {
        return call(server->port, "POST", "/v1/players", Json{{"name", name}}.dump())
            .body["token"]
            .get<std::string>();
    };
    const std::string ann = newPlayer("Ann"), bo = newPlayer("Bo");
    const std::string code =
        call(server->port, "POST", "/v1/invites", "{}", ann).body["code"].get<std::string>();
    const std::string match =
        call(server->port, "POST", "/v1/invites/" + code + "/accept", "{}", bo)
            .body["match"]["match_id"]
            .get<std::string>();
    // Bo is faster in rounds 1, 3 and 5 but slower in total, so the final result shows that the
    // sum of times decides, not the number of rounds won.
    const double annTimes[] = {41, 42, 43, 44, 45}, boTimes[] = {40, 44, 42, 46, 44};
    for (int n = 1; n <= 5; ++n) {
        ASSERT_EQ(play(server->port, ann, match, n, annTimes[n - 1]).status, 200);
        // Killed the moment Ann's round was accepted, and again after Bo's.
        server->kill9();
        // The new process is built before the old object is destroyed, so without the explicit
        // kill9 two servers would briefly share the store.
        server = std::make_unique<ServerProcess>(database);
        ASSERT_EQ(play(server->port, bo, match, n, boTimes[n - 1]).status, 200);
        server->kill9();
        server = std::make_unique<ServerProcess>(database);
        const Json m = call(server->port, "GET", "/v1/matches/" + match, "", ann).body;
        // All rounds so far are read again, not just the latest: by the last pass Ann's first
        // round has been through ten kills. The match is fetched with Ann's token, so "you" is
        // Ann.
        for (int k = 1; k <= n; ++k) {
            EXPECT_EQ(m["rounds"][k - 1]["you"]["time_ms"], annTimes[k - 1] * 1000) << k;
            EXPECT_EQ(m["rounds"][k - 1]["opponent"]["time_ms"], boTimes[k - 1] * 1000) << k;
        }
    }
    // Fetched with Bo's token this time, so "you" and "opponent" change places.
    const Json end = call(server->port, "GET", "/v1/matches/" + match, "", bo).body;
    EXPECT_EQ(end["state"], "over");
    // Bo's five rounds took 216 s, Ann's 215 s.
    EXPECT_EQ(end["result"]["winner"], "opponent");
    EXPECT_EQ(end["result"]["your_total_ms"], 216000);
    EXPECT_EQ(end["result"]["opponent_total_ms"], 215000);
    // Stops the server before its database is removed.
    server.reset();
    removeDatabase(database);
}

// Runs the test once per store; the chosen name reaches freshDatabase through GetParam.
INSTANTIATE_TEST_SUITE_P(Stores, CrashRecovery, ::testing::Values("sqlite", "postgres"), storeName);

}  // namespace
}  // namespace pitcrew::server::testing
