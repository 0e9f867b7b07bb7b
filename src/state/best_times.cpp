// The seven best totals and their mirror in the settings store.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/settings.h"
#include "state/shared_class.h"

namespace {
const char* const kSavedFlagKey = "bHasSavedRecords";

std::string slotKey(int slot) {
    return "bestTime" + QRN_SharedClass::convertInt(slot);
}

// A hand-edited or damaged store must not put a nonsense value at the top of the table:
// anything that is not a real time reads as an empty slot.
float readSlot(const engine::Settings& settings, int slot) {
    const std::string key = slotKey(slot);
    if (!settings.hasKey(key)) return QRN_SharedClass::kEmptySlot;
    const float value = settings.getFloat(key, NAN);
    if (!std::isfinite(value) || value < 0.0f || value > QRN_SharedClass::kEmptySlot) {
        return QRN_SharedClass::kEmptySlot;
    }
    return value;
}
}  // namespace

void QRN_SharedClass::loadValuesFromSaveFile() {
    const engine::Settings& settings = engine::Settings::instance();
    hasSavedRecords = settings.getBool(kSavedFlagKey, false);
    if (!hasSavedRecords) return;
    for (int slot = 0; slot < kBestTimeSlots; ++slot) {
        bestTimes[slot] = readSlot(settings, slot);
        engine::log("savedNum : %f", bestTimes[slot]);
    }
    // Insertion relies on an ascending table with the empty slots last.
    std::sort(bestTimes, bestTimes + kBestTimeSlots);
}

void QRN_SharedClass::saveValuesFromSaveFile() {
    engine::Settings& settings = engine::Settings::instance();
    engine::log("saving");
    for (int slot = 0; slot < kBestTimeSlots; ++slot) {
        settings.setFloat(slotKey(slot), bestTimes[slot]);
        engine::log("saving time : %f", bestTimes[slot]);
    }
    hasSavedRecords = true;
    settings.setBool(kSavedFlagKey, hasSavedRecords);
}

void QRN_SharedClass::addNewTimeToRecord(float t) {
    float copy[kBestTimeSlots];
    std::copy(bestTimes, bestTimes + kBestTimeSlots, copy);

    // A tie goes before the stored time; NaN finds no slot.
    int index = -1;
    for (int slot = 0; slot < kBestTimeSlots; ++slot) {
        engine::log("compareTime : %f", copy[slot]);
        if (copy[slot] >= t) {
            index = slot;
            break;
        }
    }
    engine::log("inserting new time %f to index %i", t, index);

    if (index != -1) {
        bestTimes[index] = t;
        for (int k = index; k + 1 < kBestTimeSlots; ++k) bestTimes[k + 1] = copy[k];
    }
    saveValuesFromSaveFile();
}
