#pragma once

#include <string>

// What a finished run says about the best time before it: "NEW BEST" when the time takes the
// top of its table (a tie too, since a tie is put first), otherwise the gap, e.g.
// "+1.234 to your best". `previousBest` is the table's top before the time went in
// (QRN_SharedClass::kEmptySlot when the table was empty).
namespace pitcrew {
std::string bestComparisonText(float time, float previousBest);
}
