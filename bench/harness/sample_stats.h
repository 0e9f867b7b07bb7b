#pragma once

#include <cstddef>
#include <vector>

namespace bench {

// Order statistics of a set of timings (any unit; the result keeps it).
struct SampleSummary {
    std::size_t count = 0;
    double min = 0;
    double p5 = 0;  // nearest rank: at least 5 % of the samples are at or below it
    double median = 0;
    double p95 = 0;
    double p99 = 0;
    double max = 0;
    double mean = 0;
    double total = 0;
};

SampleSummary summarize(std::vector<double> samples);

}  // namespace bench
