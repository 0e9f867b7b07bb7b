#include "rate_limiter.h"

#include <algorithm>
#include <cmath>

namespace pitcrew::server {
namespace {
// Past this many keys, the buckets that have filled up again (idle keys) are forgotten, so
// a flood of new addresses cannot grow the table without bound.
constexpr std::size_t kMostKeys = 100000;
}  // namespace

int RateLimiter::take(const std::string& key, std::int64_t nowMs) {
    if (rate_.perSecond <= 0) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    const auto refill = [&](Bucket& b) {
        const double seconds = double(std::max<std::int64_t>(0, nowMs - b.atMs)) / 1000.0;
        b.tokens = std::min(rate_.burst, b.tokens + seconds * rate_.perSecond);
        b.atMs = nowMs;
    };
    if (buckets_.size() >= kMostKeys) {
        for (auto it = buckets_.begin(); it != buckets_.end();) {
            refill(it->second);
            it = it->second.tokens >= rate_.burst ? buckets_.erase(it) : std::next(it);
        }
    }
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{rate_.burst, nowMs});
    Bucket& bucket = it->second;
    if (!fresh) refill(bucket);
    if (bucket.tokens >= 1) {
        bucket.tokens -= 1;
        return 0;
    }
    return std::max(1, int(std::ceil((1 - bucket.tokens) / rate_.perSecond)));
}

}  // namespace pitcrew::server
