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
// anything that is not a real time reads as an empty slot (and is named in `unreadable`).
float readSlot(const engine::Settings& settings, int slot, std::string& unreadable) {
    const std::string key = slotKey(slot);
    if (!settings.hasKey(key)) return QRN_SharedClass::kEmptySlot;
    const float value = settings.getFloat(key, NAN);
    if (!std::isfinite(value) || value < 0.0f || value > QRN_SharedClass::kEmptySlot) {
        unreadable += (unreadable.empty() ? "" : ", ") + key;
        return QRN_SharedClass::kEmptySlot;
    }
    return value;
}

// The records screen loads the table each time it opens: a damaged file is reported once.
void reportOnce(const std::string& message) {
    static std::string* last = new std::string;
    if (message.empty() || message == *last) return;
    *last = message;
    engine::log("%s", message.c_str());
}
}  // namespace

void QRN_SharedClass::loadValuesFromSaveFile() {
    const engine::Settings& settings = engine::Settings::instance();
    hasSavedRecords = settings.getBool(kSavedFlagKey, false);
    if (!hasSavedRecords) {
        if (settings.hasKey(kSavedFlagKey) && settings.getBool(kSavedFlagKey, true)) {
            reportOnce("settings " + settings.path() + ": \"" + kSavedFlagKey +
                       "\" is not true or false; the best times are read as never saved");
        }
        return;
    }
    std::string unreadable;
    for (int slot = 0; slot < kBestTimeSlots; ++slot) {
        bestTimes[slot] = readSlot(settings, slot, unreadable);
        engine::log("savedNum : %f", bestTimes[slot]);
    }
    if (!unreadable.empty()) {
        reportOnce("settings " + settings.path() + ": " + unreadable +
                   " hold no time in seconds; read as empty slots");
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
