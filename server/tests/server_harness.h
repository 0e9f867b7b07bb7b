#pragma once

// What the service's tests share: a fresh store of either kind, a service running in this
// process on a port of its own with a clock the test moves, and small HTTP and WebSocket
// clients.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "instance.h"
#include "json_check.h"
#include "stand_in_verifier.h"

namespace pitcrew::server::testing {

// A fresh, empty store: a SQLite file in a new temporary folder, or a new database on the
// PostgreSQL server that PITCREW_TEST_POSTGRES names (postgresql://user@host:port). Skips
// the test when that is not set, unless PITCREW_REQUIRE_POSTGRES=1.
std::string freshDatabase(const std::string& kind);
// Removes a SQLite store's temporary folder (a PostgreSQL one goes with its server).
void removeDatabase(const std::string& database);
bool postgresAvailable();

struct Reply {
    int status = 0;
    Json body;
    std::string retryAfter;
    std::string error() const {
        return body.is_object() && body.contains("error") ? body["error"].get<std::string>() : "";
    }
};

Reply call(unsigned short port, const std::string& method, const std::string& target,
           const std::string& body = "", const std::string& token = "");

// A stand-in replay (base64) of a stop of `seconds`, `steps` long.
std::string standInReplay(double seconds, unsigned steps, bool finished = true,
                          const std::string& build = StandInVerifier::kBuild);

// A WebSocket client: connects, says hello, and reads JSON messages with a time limit.
class SocketClient {
  public:
    SocketClient(unsigned short port, const std::string& token, std::int64_t after);
    ~SocketClient();
    // The next message; null when none came within `seconds`.
    Json next(double seconds = 5);

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

struct Player {
    std::string id, token;
};

// A service in this process on its own store and port, with the stand-in verifier.
class ServiceTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Starts (or starts again) the service on the same store.
    void startService();
    void stopService();

    Player newPlayer(const std::string& name = "Ann");
    Reply as(const Player& p, const std::string& method, const std::string& target,
             const Json& body = Json::object());
    // Two players in a fresh friend match; its id.
    std::string friendMatch(const Player& a, const Player& b);
    // Starts round `n`, lets the replay's length pass on the clock, uploads it.
    Reply playRound(const Player& p, const std::string& match, int n, double seconds,
                    unsigned steps = 0);

    void advance(std::int64_t ms) { now_ += ms; }
    std::int64_t now() const { return now_; }

    std::string database_;
    InstanceOptions options_;
    std::unique_ptr<Instance> instance_;
    unsigned short port_ = 0;
    StandInVerifier verifier_;
    // The verifier the service runs; a test may set another before SetUp.
    ReplayVerifier* verifierInUse_ = &verifier_;
    std::atomic<std::int64_t> now_{1798761600000};
};

std::string storeName(const ::testing::TestParamInfo<std::string>& info);

}  // namespace pitcrew::server::testing
