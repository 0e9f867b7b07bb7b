/*
 * Keeps the best times of each practice drill in the settings store, one key per slot, and maps
 * drills to their names. A new time goes through addDrillTime, which takes the cleaned and sorted
 * list from loadDrillBest, inserts into it and writes every slot back. A time that does not make
 * the list leaves the store as it was.
 */
#include "state/drill_records.h"

#include <algorithm>
#include <cmath>

#include "engine/settings.h"
#include "state/shared_class.h"

namespace pitcrew {

namespace {
struct DrillNames {
    const char* name;
    const char* title;
    const char* keyPrefix;
};
// Indexed by the value of Drill, so the rows must keep the enum's order; drillFromName casts the
// row number back.
const DrillNames kNames[kDrillCount] = {
    {"jack", "JACK DRILL", "drillJackBest"},
    {"gas", "GAS DRILL", "drillGasBest"},
    {"tire", "TIRE DRILL", "drillTireBest"},
};

const DrillNames& namesOf(Drill drill) {
    return kNames[static_cast<int>(drill)];
}

std::string slotKey(Drill drill, int slot) {
    return namesOf(drill).keyPrefix + QRN_SharedClass::convertInt(slot);
}
}  // namespace

const char* drillName(Drill drill) {
    return namesOf(drill).name;
}

const char* drillTitle(Drill drill) {
    return namesOf(drill).title;
}

bool drillFromName(const std::string& name, Drill* drill) {
    for (int i = 0; i < kDrillCount; ++i) {
        if (name == kNames[i].name) {
            *drill = static_cast<Drill>(i);
            return true;
        }
    }
    return false;
}

DrillBest loadDrillBest(Drill drill) {
    const engine::Settings& settings = engine::Settings::instance();
    DrillBest best;
    for (int slot = 0; slot < kDrillBestSlots; ++slot) {
        // Only a real time counts; a hand-edited slot must not top the list.
        const float t = settings.getFloat(slotKey(drill, slot), QRN_SharedClass::kEmptySlot);
        best[slot] = std::isfinite(t) && t >= 0.0f && t < QRN_SharedClass::kEmptySlot
                         ? t
                         : QRN_SharedClass::kEmptySlot;
    }
    // The insertion in addDrillTime relies on ascending order, whatever order the store had; empty
    // slots hold the largest value and so end up last.
    std::sort(best.begin(), best.end());
    return best;
}

int addDrillTime(Drill drill, float t) {
    DrillBest best = loadDrillBest(drill);
    int index = -1;
    for (int slot = 0; slot < kDrillBestSlots; ++slot) {
        if (best[slot] >= t) {
            index = slot;
            break;
        }
    }
    if (index == -1) return -1;
    // Shifts from the back because the ranges overlap: adding 4 to {3, 5, 9} moves 5 to the last
    // slot and drops 9.
    std::copy_backward(best.begin() + index, best.end() - 1, best.end());
    best[index] = t;
    engine::Settings& settings = engine::Settings::instance();
    for (int slot = 0; slot < kDrillBestSlots; ++slot)
        settings.setFloat(slotKey(drill, slot), best[slot]);
    return index;
}

}  // namespace pitcrew
