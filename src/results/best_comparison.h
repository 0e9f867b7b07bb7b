#pragma once

#include <string>

// What a finished run says about the best time before it, comparing the times as shown
// (whole milliseconds): "NEW BEST" when it is better, "equals your best" when it shows the
// same, otherwise the gap, e.g. "+1.234 to your best". `previousBest` is the table's top
// before the time went in (QRN_SharedClass::kEmptySlot when the table was empty).
namespace pitcrew {
extern const char* const kNewBestText;
std::string bestComparisonText(float time, float previousBest);
}  // namespace pitcrew
