/*
 * Reduces a set of timings to order statistics, mean and total by sorting its own copy and reading
 * positions in it; an empty set gives all zeros.
 */
#include "harness/sample_stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace bench {

namespace {
double rank(const std::vector<double>& sorted, double fraction) {
    const std::size_t n = sorted.size();
    std::size_t k = std::size_t(std::ceil(fraction * double(n)));
    k = std::clamp<std::size_t>(k, 1, n);
    return sorted[k - 1];
}
}  // namespace

SampleSummary summarize(std::vector<double> samples) {
    SampleSummary s;
    if (samples.empty()) return s;
    std::sort(samples.begin(), samples.end());
    s.count = samples.size();
    const std::size_t mid = s.count / 2;
    s.median = s.count % 2 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2;
    s.min = samples.front();
    s.p5 = rank(samples, 0.05);
    s.p95 = rank(samples, 0.95);
    s.p99 = rank(samples, 0.99);
    s.max = samples.back();
    s.total = std::accumulate(samples.begin(), samples.end(), 0.0);
    s.mean = s.total / double(s.count);
    return s;
}

}  // namespace bench
