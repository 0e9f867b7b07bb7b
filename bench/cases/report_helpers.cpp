#include "cases/report_helpers.h"

namespace cases {

void reportMicroseconds(benchmark::State& state, const bench::SampleSummary& s,
                        const std::string& prefix) {
    constexpr double kMicro = 1e6;
    setCounter(state, prefix + "min_us", s.min * kMicro);
    setCounter(state, prefix + "p5_us", s.p5 * kMicro);
    setCounter(state, prefix + "median_us", s.median * kMicro);
    setCounter(state, prefix + "p95_us", s.p95 * kMicro);
    setCounter(state, prefix + "p99_us", s.p99 * kMicro);
    setCounter(state, prefix + "max_us", s.max * kMicro);
    setCounter(state, prefix + "mean_us", s.mean * kMicro);
    setCounter(state, prefix + "samples", double(s.count));
}

}  // namespace cases
