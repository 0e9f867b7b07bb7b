/*
 * Runs the service inside the test process and talks to it over real connections, as a client
 * would. SetUp() makes a store, fills in the options and starts an instance; the helpers for
 * players, matches and rounds then all go through call(), which sends one request on a connection
 * of its own. Time is a number that advance() moves and the service reads through its clock
 * option, so waits and deadlines take no real time. The port changes with each start, so clients
 * have to be made after startService() has set it.
 */
#include "server_harness.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <pqxx/pqxx>

#include "secrets.h"

namespace pitcrew::server::testing {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

// A variable that is set but empty counts as not set.
bool postgresAvailable() {
    const char* url = std::getenv("PITCREW_TEST_POSTGRES");
    return url && *url;
}

// Gives a file path for SQLite and a URL for PostgreSQL, a difference removeDatabase() relies on.
// An empty string means there is no server, and callers skip their test on it.
std::string freshDatabase(const std::string& kind) {
    if (kind == "sqlite") {
        const auto folder =
            std::filesystem::temp_directory_path() / ("pitcrew-server-" + randomId());
        std::filesystem::create_directories(folder);
        return (folder / "test.sqlite").string();
    }
    if (!postgresAvailable()) {
        const char* require = std::getenv("PITCREW_REQUIRE_POSTGRES");
        if (require && std::string(require) == "1") {
            // Records a failure without leaving the function. The caller still skips, but the test
            // counts as failed, so a run that requires PostgreSQL cannot pass without it.
            ADD_FAILURE() << "PITCREW_TEST_POSTGRES is not set";
        }
        return "";
    }
    const std::string base = std::getenv("PITCREW_TEST_POSTGRES");
    // The prefix makes the name begin with a letter, as an unquoted SQL name must.
    const std::string name = "t_" + randomId();
    pqxx::connection admin(base + "/postgres");
    // PostgreSQL refuses CREATE DATABASE inside a transaction block, so this must not be an
    // ordinary pqxx transaction.
    pqxx::nontransaction w(admin);
    w.exec("CREATE DATABASE " + name);  // a name of our own making, not input
    return base + "/" + name;
}

void removeDatabase(const std::string& database) {
    // A URL is no path on disk, and an empty name comes from a skipped test; neither leaves a
    // folder to remove.
    if (database.empty() || database.find("://") != std::string::npos) return;
    std::error_code ec;
    // Removes the whole folder around the file, along with whatever SQLite put beside it. The path
    // must therefore be one that freshDatabase() made. Errors go into ec so that cleaning up
    // cannot fail a test.
    std::filesystem::remove_all(std::filesystem::path(database).parent_path(), ec);
}

Reply call(unsigned short port, const std::string& method, const std::string& target,
           const std::string& body, const std::string& token) {
    net::io_context io;
    beast::tcp_stream stream(io);
    stream.expires_after(std::chrono::seconds(30));
    stream.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
    http::request<http::string_body> request(http::string_to_verb(method), target, 11);
    request.set(http::field::host, "127.0.0.1:" + std::to_string(port));
    // Without a token no header is sent at all, which is how sign-up and the tests of missing
    // credentials use it.
    if (!token.empty()) request.set(http::field::authorization, "Bearer " + token);
    if (!body.empty()) request.set(http::field::content_type, "application/json");
    request.body() = body;
    // Works out Content-Length from the body, so it has to come after the body is set.
    request.prepare_payload();
    http::write(stream, request);
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    // Raises Beast's default limit for a response body, which a long reply could otherwise run
    // into.
    parser.body_limit(64 * 1024 * 1024);
    http::read(stream, buffer, parser);
    const auto& response = parser.get();
    Reply reply;
    reply.status = int(response.result_int());
    // Text that is not JSON gives a discarded value and no exception; Reply::error() then returns
    // an empty string.
    reply.body = Json::parse(response.body(), nullptr, false);
    reply.retryAfter = std::string(response[http::field::retry_after]);
    beast::error_code ec;
    stream.socket().shutdown(tcp::socket::shutdown_both, ec);
    return reply;
}

// The time and the length are separate: a stop of 41.25 s with 3075 steps stands for 51.25 s of
// recording at 60 steps a second.
std::string standInReplay(double seconds, unsigned steps, bool finished, const std::string& build) {
    return base64Encode(Json{{"build", build},
                             {"finished", finished},
                             {"time", seconds},
                             {"steps", steps},
                             {"nonce", randomId()}}  // every recorded stop differs from every other
                            .dump());
}

// Defined here so that the header needs no Boost. The stream uses io, so io must be declared
// first: it is then built before the stream and destroyed after it.
struct SocketClient::Impl {
    net::io_context io;
    websocket::stream<beast::tcp_stream> ws{io};
    beast::flat_buffer buffer;
};

// Returns once the hello is sent, without waiting for an answer; the welcome or the refusal is the
// first thing next() reads.
SocketClient::SocketClient(unsigned short port, const std::string& token, std::int64_t after)
    : impl_(std::make_unique<Impl>()) {
    auto& lowest = beast::get_lowest_layer(impl_->ws);
    lowest.expires_after(std::chrono::seconds(10));
    lowest.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
    impl_->ws.handshake("127.0.0.1", "/v1/ws");
    impl_->ws.write(net::buffer(
        Json{{"type", "hello"}, {"protocol", 1}, {"token", token}, {"after", after}}.dump()));
}

// Drops the connection without a WebSocket closing handshake, like a client that goes away.
SocketClient::~SocketClient() {
    beast::error_code ec;
    beast::get_lowest_layer(impl_->ws).socket().close(ec);
}

// A failed read also gives null, as does running out of time, so a caller cannot tell the two
// apart.
Json SocketClient::next(double seconds) {
    // A read with a time limit: run the context until the read ends or the limit passes.
    Json message = nullptr;
    bool done = false;
    impl_->ws.async_read(impl_->buffer, [&](beast::error_code ec, std::size_t) {
        done = true;
        if (ec) return;
        message = Json::parse(beast::buffers_to_string(impl_->buffer.data()), nullptr, false);
        // Empties the buffer, or the next message would be added on to this one.
        impl_->buffer.consume(impl_->buffer.size());
    });
    // A context that has run out of work stays stopped, and run_for() would return at once without
    // this.
    impl_->io.restart();
    impl_->io.run_for(std::chrono::milliseconds(int(seconds * 1000)));
    // The handler writes to message and done, which live on this stack. Cancelling makes the read
    // end, and the second run lets the handler finish before the function returns.
    if (!done) {
        beast::get_lowest_layer(impl_->ws).cancel();
        impl_->io.restart();
        impl_->io.run();
    }
    return message;
}

void ServiceTest::SetUp() {
    database_ = freshDatabase(GetParam());
    if (database_.empty()) GTEST_SKIP() << "no PostgreSQL for this run";
    options_.database = database_;
    // Port 0 lets the system choose a free one; start() returns the port actually taken.
    options_.http.port = 0;
    options_.http.workerThreads = 4;
    options_.limits.perPlayer = Rate{0, 0};
    options_.limits.perAddress = Rate{0, 0};
    options_.limits.signupsPerAddress = Rate{0, 0};
    options_.sweepEvery = std::chrono::milliseconds(50);
    // Service threads read the clock while the test moves it, hence the atomic. The lambda holds
    // this fixture, so the instance must be gone before the fixture is.
    options_.clockMs = [this] { return now_.load(); };
    startService();
}

// Also runs after a skipped SetUp(), when there is neither an instance nor a store. The service
// stops first so that it no longer uses the files being removed.
void ServiceTest::TearDown() {
    stopService();
    removeDatabase(database_);
}

void ServiceTest::startService() {
    instance_ = std::make_unique<Instance>(options_, *verifierInUse_, [](const std::string&) {});
    port_ = instance_->start();
}

void ServiceTest::stopService() {
    if (instance_) instance_->stop();
    instance_.reset();
}

Player ServiceTest::newPlayer(const std::string& name) {
    const Reply r = call(port_, "POST", "/v1/players", Json{{"name", name}}.dump());
    EXPECT_EQ(r.status, 200) << r.body;
    return {r.body.value("player_id", ""), r.body.value("token", "")};
}

// A POST carries at least an empty object, the default body, while GET and DELETE send none.
Reply ServiceTest::as(const Player& p, const std::string& method, const std::string& target,
                      const Json& body) {
    return call(port_, method, target, method == "GET" || method == "DELETE" ? "" : body.dump(),
                p.token);
}

std::string ServiceTest::friendMatch(const Player& a, const Player& b) {
    const Reply invite = as(a, "POST", "/v1/invites");
    EXPECT_EQ(invite.status, 200) << invite.body;
    const Reply accepted =
        as(b, "POST", "/v1/invites/" + invite.body.value("code", "") + "/accept");
    EXPECT_EQ(accepted.status, 200) << accepted.body;
    return accepted.body["match"].value("match_id", "");
}

Reply ServiceTest::playRound(const Player& p, const std::string& match, int n, double seconds,
                             unsigned steps) {
    // For a stop of 41 s this gives 41 * 60 + 600 = 3060 steps.
    if (steps == 0) steps = unsigned(seconds * 60) + 600;  // the stop plus its drive-in
    const std::string round = "/v1/matches/" + match + "/rounds/" + std::to_string(n);
    const Reply started = as(p, "POST", round + "/start");
    if (started.status != 200) return started;
    // 3060 steps take 51000 ms, so the clock moves 51500 ms. The extra half second keeps the
    // upload from looking faster than real time.
    advance(std::int64_t(steps) * 1000 / 60 + 500);
    return as(p, "POST", round + "/replay",
              {{"round_token", started.body["round_token"]},
               {"claimed_time_ms", std::llround(seconds * 1000)},
               {"replay", standInReplay(seconds, steps)}});
}

std::string storeName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param == "sqlite" ? "Sqlite" : "Postgres";
}

}  // namespace pitcrew::server::testing
