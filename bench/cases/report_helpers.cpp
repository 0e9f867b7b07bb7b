/*
 * Writes a timing summary into a benchmark's counters; the microsecond form hands its scale and
 * unit to the general one and adds the mean.
 */
#include "cases/report_helpers.h"

namespace cases {

void reportSpread(benchmark::State& state, const std::string& prefix, const bench::SampleSummary& s,
                  double scale, const std::string& unit) {
    setCounter(state, prefix + "min" + unit, s.min * scale);
    setCounter(state, prefix + "p5" + unit, s.p5 * scale);
    setCounter(state, prefix + "median" + unit, s.median * scale);
    setCounter(state, prefix + "p95" + unit, s.p95 * scale);
    setCounter(state, prefix + "p99" + unit, s.p99 * scale);
    setCounter(state, prefix + "max" + unit, s.max * scale);
    // A count, so it takes neither scale nor unit.
    setCounter(state, prefix + "samples", double(s.count));
}

void reportMicroseconds(benchmark::State& state, const bench::SampleSummary& s,
                        const std::string& prefix) {
    constexpr double kMicro = 1e6;
    // A median of 0.002 seconds is reported as median_us = 2000.
    reportSpread(state, prefix, s, kMicro, "_us");
    setCounter(state, prefix + "mean_us", s.mean * kMicro);
}

}  // namespace cases
