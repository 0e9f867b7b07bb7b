#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace pitcrew::server {

// How many requests a key (a player, an address) may make: `perSecond` on average, `burst`
// at once. Zero rate means no limit.
struct Rate {
    double perSecond = 0;
    double burst = 0;
};

// Token buckets, one per key. Each instance of the service counts on its own.
class RateLimiter {
  public:
    explicit RateLimiter(Rate rate) : rate_(rate) {}
    // Takes one request from `key`'s bucket at time `nowMs`. 0 when allowed, else the whole
    // seconds to wait.
    int take(const std::string& key, std::int64_t nowMs);

  private:
    struct Bucket {
        double tokens;
        std::int64_t atMs;
    };
    const Rate rate_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace pitcrew::server
