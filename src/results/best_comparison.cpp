#include "results/best_comparison.h"

#include <cmath>
#include <cstdio>

#include "state/shared_class.h"

namespace pitcrew {

namespace {
// Whole milliseconds as the time text shows them (it truncates), so the gap is exactly the
// difference of the two times on the screen.
long long shownMilliseconds(float t) {
    const double whole = std::floor(double(t));
    const float fraction = float(double(t) - whole);
    return static_cast<long long>(whole) * 1000 + static_cast<long long>(fraction * 1000.0f);
}
}  // namespace

const char* const kNewBestText = "NEW BEST";

std::string bestComparisonText(float time, float previousBest) {
    if (!(previousBest < QRN_SharedClass::kEmptySlot)) return kNewBestText;
    const long long gap = shownMilliseconds(time) - shownMilliseconds(previousBest);
    if (gap < 0) return kNewBestText;
    if (gap == 0) return "equals your best";
    char text[64];
    std::snprintf(text, sizeof text, "+%lld.%03lld to your best", gap / 1000, gap % 1000);
    return text;
}

}  // namespace pitcrew
