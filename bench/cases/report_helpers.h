#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "harness/sample_stats.h"

namespace cases {

// Counters "<prefix>min_us", "<prefix>p5_us", "<prefix>median_us", "<prefix>p95_us",
// "<prefix>p99_us", "<prefix>max_us", "<prefix>mean_us" and "<prefix>samples" from timings in
// seconds.
void reportMicroseconds(benchmark::State& state, const bench::SampleSummary& s,
                        const std::string& prefix = "");
// Counters "<prefix>min<unit>", "<prefix>p5<unit>", "<prefix>median<unit>", "<prefix>p95<unit>",
// "<prefix>p99<unit>", "<prefix>max<unit>" and "<prefix>samples", each multiplied by `scale`.
void reportSpread(benchmark::State& state, const std::string& prefix, const bench::SampleSummary& s,
                  double scale = 1, const std::string& unit = "");
inline void setCounter(benchmark::State& state, const std::string& name, double value) {
    state.counters[name] = benchmark::Counter(value);
}

}  // namespace cases
