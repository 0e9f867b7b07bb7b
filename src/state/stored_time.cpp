#include "state/stored_time.h"

#include <cmath>

#include "engine/log.h"
#include "state/shared_class.h"

namespace pitcrew {

namespace {
constexpr float kShortestTime = 1.0f / 60.0f;
// The stop ends on the frame that takes it past 300 seconds; a slow frame may be long.
constexpr float kLongestTime = 301.0f;
}  // namespace

bool isMeasuredTime(float t) {
    // The frame steps add up in float: one frame may come out a hair under 1/60.
    return std::isfinite(t) && t >= kShortestTime * 0.999f && t <= kLongestTime;
}

float readStoredTime(const engine::SettingsTable& settings, const std::string& key,
                     std::string* unreadable) {
    if (!settings.hasKey(key)) return QRN_SharedClass::kEmptySlot;
    const float value = settings.getFloat(key, NAN);
    if (value == QRN_SharedClass::kEmptySlot) return value;
    if (!isMeasuredTime(value)) {
        if (unreadable) *unreadable += (unreadable->empty() ? "" : ", ") + key;
        return QRN_SharedClass::kEmptySlot;
    }
    return value;
}

void reportStoredTimesOnce(const std::string& message) {
    static std::string* last = new std::string;
    if (message.empty() || message == *last) return;
    *last = message;
    engine::log("%s", message.c_str());
}

}  // namespace pitcrew
