#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "match_service.h"
#include "rate_limiter.h"

namespace pitcrew::server {

struct ApiLimits {
    std::size_t bodyBytes = 16 * 1024;
    std::size_t replayBodyBytes = 2 * 1024 * 1024;
    std::size_t replayFileBytes = 1536 * 1024;
    std::size_t headerBytes = 8 * 1024;
    std::size_t webSocketMessageBytes = 4 * 1024;
    int webSocketsPerPlayer = 4;
    int longestWaitSeconds = 25;
    Rate perPlayer{20, 40};
    Rate perAddress{100, 200};
    Rate signupsPerAddress{0.5, 30};
};

struct ApiRequest {
    std::string method, target, body, authorization, host, address;
};

struct ApiAnswer {
    int status = 200;
    std::string body;
    int retryAfterSeconds = 0;
    // A long poll with nothing to send yet: the connection waits for the player's next event
    // (or the wait's end) and then asks pollEvents.
    struct Wait {
        std::string player;
        std::int64_t after = 0;
        int seconds = 0;
    };
    std::optional<Wait> wait;
};

// The protocol's HTTP side: routing, the schema of every message, authentication and rate
// limits, in front of the match service. Never throws: every failure becomes an answer, and
// every refused request one log line.
class Api {
  public:
    Api(MatchService& service, ApiLimits limits, std::function<std::int64_t()> clockMs,
        std::function<void(const std::string&)> log);

    ApiAnswer handle(const ApiRequest& request);
    // The events of a long poll that waited.
    ApiAnswer pollEvents(const std::string& player, std::int64_t after);
    // Authenticates a WebSocket's hello: the player id, or the error code.
    std::pair<std::string, std::string> authenticateHello(const std::string& token,
                                                          const std::string& address);

    // The most a request to `target` may carry.
    std::size_t bodyLimitFor(const std::string& target) const;
    const ApiLimits& limits() const { return limits_; }
    MatchService& service() { return service_; }
    // One line to the log for a refusal found outside a request (a bad WebSocket message).
    void logRefusal(const std::string& what) { log_(what); }

  private:
    ApiAnswer route(const ApiRequest& request, const std::string& path, const std::string& query);

    MatchService& service_;
    const ApiLimits limits_;
    const std::function<std::int64_t()> clock_;
    const std::function<void(const std::string&)> log_;
    RateLimiter perPlayer_, perAddress_, signups_;
};

}  // namespace pitcrew::server
