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
inline void setCounter(benchmark::State& state, const std::string& name, double value) {
    state.counters[name] = benchmark::Counter(value);
}

}  // namespace cases
