// Figures of the match service as players meet it: round verification CPU, submit latency
// under 100 and 1,000 simulated players on loopback, memory per open WebSocket. Every loop is
// bounded in count and time. Runs a real pitcrew-server process (its path is the first
// argument) on a temporary SQLite file, or on the PostgreSQL that --database names.
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "bench_replays.h"
#include "child_process.h"
#include "secrets.h"

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Nearest-rank percentile: sorts its own copy, so callers can pass the same vector again, and
// returns a value that was measured, never one in between. For 200 values and p 0.99 the rank is
// 198, so index 197 is taken. p 0 gives rank 0, clamped to the first index, the minimum; p 1 gives
// the maximum. An empty vector gives NAN, which the figures print as such.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const double rank = std::ceil(p * double(v.size()));
    const std::size_t i = rank < 1 ? 0 : std::min(v.size() - 1, std::size_t(rank) - 1);
    return v[i];
}

// One player's keep-alive connection; requests one after another.
class Connection {
  public:
    explicit Connection(unsigned short port) : port_(port) {}

    // Returns the status and the parsed body. An exception while connecting, writing or reading
    // drops the stream, and the second attempt opens a new one, so a POST whose answer was lost is
    // sent again. After two failures the status is 0 with a null body, which callers see as "not
    // 200".
    std::pair<int, Json> request(const std::string& method, const std::string& target,
                                 const std::string& body, const std::string& token) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                if (!stream_) {
                    stream_ = std::make_unique<beast::tcp_stream>(io_);
                    stream_->connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port_));
                }
                stream_->expires_after(std::chrono::seconds(60));
                http::request<http::string_body> r(http::string_to_verb(method), target, 11);
                r.set(http::field::host, "127.0.0.1");
                if (!token.empty()) r.set(http::field::authorization, "Bearer " + token);
                r.body() = body;
                r.keep_alive(true);
                // Sets Content-Length from the body, so it has to come after the body is assigned.
                r.prepare_payload();
                http::write(*stream_, r);
                http::response<http::string_body> response;
                http::read(*stream_, buffer_, response);
                // The server means to close: dropping the stream here makes the next request
                // connect afresh instead of failing on a closed socket first.
                if (!response.keep_alive()) stream_.reset();
                // Parsing without exceptions: a body that is not JSON gives a discarded value and
                // does not set off the retry.
                return {int(response.result_int()), Json::parse(response.body(), nullptr, false)};
            } catch (const std::exception&) {
                stream_.reset();
            }
        }
        return {0, nullptr};
    }

  private:
    unsigned short port_;
    // Declared before the stream, which uses it, so that it is destroyed after the stream.
    net::io_context io_;
    std::unique_ptr<beast::tcp_stream> stream_;
    beast::flat_buffer buffer_;
};

// Runs one server for as long as the object lives. Port 0 lets the system choose a free port,
// which the constructor reads from the first line the server prints, so the object is ready for
// connections by number once constructed.
class ServerProcess {
  public:
    ServerProcess(const std::string& binary, const std::string& database,
                  const std::string& verifier)
        : child_({binary, "--port", "0", "--database", database, "--verifier", verifier,
                  "--rate-player", "0", "--rate-address", "0", "--rate-signup", "0", "--workers",
                  "16"},
                 {}, "/dev/null") {
        const std::string text = child_.readLine();
        if (text.empty()) throw std::runtime_error("the server did not start");
        // The number after the last colon is the port: a line ending in ":45123" gives 45123. The
        // server's first line has to keep that ending.
        port = static_cast<unsigned short>(std::stoi(text.substr(text.rfind(':') + 1)));
    }
    ~ServerProcess() { child_.stop(); }
    // Resident memory in KiB.
    long rssKiB() const {
        // Linux only. The line reads like "VmRSS:   51200 kB": stol skips the blanks after the six
        // characters of the label and stops at the unit. Without such a line the result is -1.
        std::ifstream status("/proc/" + std::to_string(child_.pid()) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
        return -1;
    }
    unsigned short port = 0;

  private:
    ChildProcess child_;
};

// A folder with a random name for each call, so servers started one after another do not find each
// other's players and matches.
std::string freshSqlite() {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("pitcrew-server-bench-" + pitcrew::server::randomId());
    std::filesystem::create_directories(folder);
    return (folder / "bench.sqlite").string();
}

// CPU time of the calling thread alone: time spent waiting is left out, and so is work done on
// other threads.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Verifies in this process, on this thread, without a server. `count` has to be above 0, as the
// mean divides by it. The last figure is the mean turned round: a mean of 20 ms of CPU gives 50
// rounds per second per core.
void verificationFigures(const BenchReplays& replays, int count) {
    std::vector<double> cpu;
    for (int i = 0; i < count; ++i) {
        const double before = cpuSeconds();
        replays.verify(i);
        cpu.push_back((cpuSeconds() - before) * 1000.0);
    }
    double sum = 0;
    for (double c : cpu) sum += c;
    const double mean = sum / double(cpu.size());
    std::printf(
        "round verification (%s), %d replays: CPU median %.2f ms, p99 %.2f ms, "
        "min %.2f ms, max %.2f ms; %.1f rounds verified per second per core\n",
        replays.name().c_str(), count, percentile(cpu, 0.5), percentile(cpu, 0.99),
        percentile(cpu, 0.0), percentile(cpu, 1.0), 1000.0 / mean);
}

// `players` players in friend matches, all playing their five rounds at once as fast as the
// service lets them; each upload's latency is taken. Stops at `limit` whatever is left.
void submitFigures(const std::string& binary, const std::string& database,
                   const BenchReplays& replays, int players, std::chrono::seconds limit) {
    ServerProcess server(binary, database, replays.serverVerifier());
    struct Player {
        std::string token;
        std::string match;
    };
    // Filled by the block below before a thread starts and only read afterwards, so the threads
    // need no lock for it.
    std::vector<Player> all(players);
    {
        Connection c(server.port);
        for (auto& p : all) p.token = c.request("POST", "/v1/players", "{}", "").second["token"];
        // Neighbours are paired: player 0 invites and player 1 accepts, then 2 and 3, so 100
        // players make 50 matches. `players` should be even, as a last odd one would get no match.
        for (int i = 0; i + 1 < players; i += 2) {
            const std::string code =
                c.request("POST", "/v1/invites", "{}", all[i].token).second["code"];
            const std::string match =
                c.request("POST", "/v1/invites/" + code + "/accept", "{}", all[i + 1].token)
                    .second["match"]["match_id"];
            all[i].match = all[i + 1].match = match;
        }
    }
    // Guards `latencies`, which all threads append to; the counters are atomic and need no lock.
    std::mutex mutex;
    std::vector<double> latencies;
    std::atomic<int> failures{0}, rounds{0};
    const auto deadline = Clock::now() + limit;
    const auto began = Clock::now();
    std::vector<std::thread> threads;
    for (int i = 0; i < players; ++i) {
        // `i` is captured by value because the loop goes on changing it. The rest is captured by
        // reference, which holds because the threads are joined before this function returns.
        threads.emplace_back([&, i] {
            Connection c(server.port);
            const Player& p = all[i];
            std::int64_t seen = 0;
            for (int n = 1; n <= 5 && Clock::now() < deadline; ++n) {
                // The round opens once both played the one before: wait for "your_turn".
                while (n > 1 && Clock::now() < deadline) {
                    // The match is asked for before waiting, since the opponent may have finished
                    // the round already and no further event would come.
                    const auto [s, m] = c.request("GET", "/v1/matches/" + p.match, "", p.token);
                    if (s == 200 && m["round"] == n) break;
                    // Serves as a pause that an event cuts short: the answer is dropped, and the
                    // two-second wait lets the loop look at the deadline again. The next request,
                    // without a wait, moves `seen` forward so that the following poll does not
                    // return at once for old events.
                    c.request("GET", "/v1/events?after=" + std::to_string(seen) + "&wait=2", "",
                              p.token);
                    seen = c.request("GET", "/v1/events?after=" + std::to_string(seen), "", p.token)
                               .second.value("last_seq", seen);
                }
                const std::string round = "/v1/matches/" + p.match + "/rounds/" + std::to_string(n);
                const auto [s, started] = c.request("POST", round + "/start", "{}", p.token);
                if (s != 200) {
                    ++failures;
                    continue;
                }
                // Gives each player and round its own number: player 0 uses 1 to 5, player 1 uses
                // 6 to 10. The upload and its JSON are built before the clock starts, so encoding
                // is not part of the latency.
                const BenchReplays::Upload upload = replays.upload(i * 5 + n);
                const std::string body = Json{
                    {"round_token", started["round_token"]},
                    {"claimed_time_ms", upload.claimedMs},
                    {"replay",
                     upload.base64}}.dump();
                const auto t0 = Clock::now();
                const auto [status, reply] = c.request("POST", round + "/replay", body, p.token);
                const double ms =
                    std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                // Refused uploads add to the failures but leave no latency, so the percentiles
                // describe accepted rounds only.
                if (status != 200) {
                    ++failures;
                    continue;
                }
                ++rounds;
                std::lock_guard<std::mutex> lock(mutex);
                latencies.push_back(ms);
            }
        });
    }
    // Has to come before the figures: after the joins `latencies` can be read without the lock.
    for (auto& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    std::printf(
        "submit latency, %d players (%s): p50 %.1f ms, p99 %.1f ms, max %.1f ms over "
        "%zu accepted rounds (%d refused or failed) in %.1f s: %.0f rounds/s\n",
        players, replays.name().c_str(), percentile(latencies, 0.5), percentile(latencies, 0.99),
        percentile(latencies, 1.0), latencies.size(), failures.load(), seconds,
        double(rounds) / seconds);
}

// Compares the server's resident memory before and after opening the sockets. The players are
// created before the first reading, so their cost is not counted as socket memory. Each socket has
// its own player, which keeps it within the API's limit of WebSockets per player.
void connectionMemory(const std::string& binary, const std::string& database, int sockets) {
    ServerProcess server(binary, database, "stand-in");
    Connection c(server.port);
    std::vector<std::string> tokens;
    for (int i = 0; i < sockets; ++i)
        tokens.push_back(c.request("POST", "/v1/players", "{}", "").second["token"]);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const long before = server.rssKiB();
    net::io_context io;
    // Keeps every socket open until the second reading; `io` is declared first so that it outlives
    // them.
    std::vector<std::unique_ptr<websocket::stream<beast::tcp_stream>>> open;
    for (const auto& token : tokens) {
        auto ws = std::make_unique<websocket::stream<beast::tcp_stream>>(io);
        beast::get_lowest_layer(*ws).connect(
            tcp::endpoint(net::ip::make_address("127.0.0.1"), server.port));
        ws->handshake("127.0.0.1", "/v1/ws");
        ws->write(net::buffer(
            Json{{"type", "hello"}, {"protocol", 1}, {"token", token}, {"after", 0}}.dump()));
        beast::flat_buffer welcome;
        // Blocks until the server has sent a message after the hello, so the socket is counted
        // after that exchange and not merely after the handshake.
        ws->read(welcome);
        open.push_back(std::move(ws));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const long after = server.rssKiB();
    // For example, 50000 KiB before and 90000 KiB after with 1000 sockets give 40.0 KiB each.
    std::printf(
        "memory per open WebSocket: %.1f KiB (%d sockets, resident %ld KiB before, "
        "%ld KiB after)\n",
        double(after - before) / double(sockets), sockets, before, after);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: pitcrew-server-bench PITCREW_SERVER [--database postgresql://...]\n";
        return 2;
    }
    const std::string binary = argv[1];
    std::string database;
    if (argc >= 4 && std::string(argv[2]) == "--database") database = argv[3];
    // Called once for each part that needs a server: SQLite gets a new file every time, while a
    // named PostgreSQL database is shared by the parts.
    const auto store = [&] { return database.empty() ? freshSqlite() : database; };
    std::printf("store: %s\n", database.empty() ? "SQLite (temporary file)" : "PostgreSQL");
    const auto replays = benchReplays();
    // Picks one part: "verify", "100", "1000" or "memory". Unset or empty runs all four; another
    // value runs none and still exits with 0.
    const char* only = std::getenv("PITCREW_SERVER_BENCH_ONLY");
    const std::string part = only ? only : "";
    if (part.empty() || part == "verify") verificationFigures(*replays, 200);
    if (part.empty() || part == "100")
        submitFigures(binary, store(), *replays, 100, std::chrono::seconds(30));
    if (part.empty() || part == "1000")
        submitFigures(binary, store(), *replays, 1000, std::chrono::seconds(60));
    if (part.empty() || part == "memory") connectionMemory(binary, store(), 1000);
    return 0;
}
