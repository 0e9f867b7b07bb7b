#include "results/best_comparison.h"

#include <cstdio>

namespace pitcrew {

std::string bestComparisonText(float time, float previousBest) {
    if (!(time > previousBest)) return "NEW BEST";
    char text[48];
    std::snprintf(text, sizeof text, "+%.3f to your best", double(time) - double(previousBest));
    return text;
}

}  // namespace pitcrew
