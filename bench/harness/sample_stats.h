#pragma once

#include <cstddef>
#include <vector>

namespace bench {

// Order statistics of a set of timings (any unit; the result keeps it).
struct SampleSummary {
    std::size_t count = 0;
    double median = 0;
    double p99 = 0;  // nearest rank: at least 99 % of the samples are at or below it
    double max = 0;
    double mean = 0;
    double total = 0;
};

SampleSummary summarize(std::vector<double> samples);

}  // namespace bench
