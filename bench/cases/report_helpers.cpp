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

void reportSpread(benchmark::State& state, const std::string& prefix, const bench::SampleSummary& s,
                  double scale) {
    setCounter(state, prefix + "min", s.min * scale);
    setCounter(state, prefix + "p5", s.p5 * scale);
    setCounter(state, prefix + "median", s.median * scale);
    setCounter(state, prefix + "p95", s.p95 * scale);
    setCounter(state, prefix + "p99", s.p99 * scale);
    setCounter(state, prefix + "max", s.max * scale);
    setCounter(state, prefix + "samples", double(s.count));
}

}  // namespace cases
