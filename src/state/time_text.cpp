// Time text shared by the HUD, the results, the records screen and the multiplayer report.
#include <cmath>
#include <cstdio>
#include <string>

#include "state/shared_class.h"

namespace {
// What a time that is not a number shows.
const char* const kNotATimeText = "--:--.---";
}  // namespace

void QRN_SharedClass::convertToTime(char* buffer, std::size_t size, float t) {
    if (buffer == nullptr || size == 0) return;
    if (std::isnan(t)) {
        std::snprintf(buffer, size, "%s", kNotATimeText);
        return;
    }
    // Every time the game can produce lies within the empty-slot value either way; clamping
    // to it keeps the integer conversions below defined and the text at most 12 characters
    // (infinities read as the empty slot).
    if (t > kEmptySlot) t = kEmptySlot;
    if (t < -kEmptySlot) t = -kEmptySlot;

    const int minutes = static_cast<int>(std::floor(static_cast<double>(t / 60.0f)));
    const int seconds = static_cast<int>(t) % 60;
    const float fraction = static_cast<float>(static_cast<double>(t) - std::floor(double(t)));
    const int millis = static_cast<int>(fraction * 1000.0f);
    if (minutes > 0) {
        std::snprintf(buffer, size, "%d:%02d.%03d", minutes, seconds, millis);
    } else {
        std::snprintf(buffer, size, "  %02d.%03d", seconds, millis);
    }
}

std::string QRN_SharedClass::convertToTime(float t) {
    char buffer[kTimeTextSize];
    convertToTime(buffer, sizeof buffer, t);
    return buffer;
}

std::string QRN_SharedClass::convertInt(int n) {
    if (n < 0) return "";
    return std::to_string(n);
}
