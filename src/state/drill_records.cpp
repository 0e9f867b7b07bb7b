#include "state/drill_records.h"

#include <algorithm>

#include "engine/settings.h"
#include "state/shared_class.h"
#include "state/stored_time.h"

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

namespace {
// The three as `settings` holds them, best first; what is not a measured time reads as an
// empty slot, as in the table of whole stops.
DrillBest readDrillBest(const engine::SettingsTable& settings, Drill drill,
                        std::string* unreadable) {
    DrillBest best;
    for (int slot = 0; slot < kDrillBestSlots; ++slot)
        best[slot] = readStoredTime(settings, slotKey(drill, slot), unreadable);
    std::sort(best.begin(), best.end());
    return best;
}

int insertDrillTime(DrillBest& best, float t) {
    int index = -1;
    for (int slot = 0; slot < kDrillBestSlots; ++slot) {
        if (best[slot] >= t) {
            index = slot;
            break;
        }
    }
    if (index == -1) return -1;
    std::copy_backward(best.begin() + index, best.end() - 1, best.end());
    best[index] = t;
    return index;
}
}  // namespace

DrillBest loadDrillBest(Drill drill) {
    const engine::Settings& settings = engine::Settings::instance();
    std::string unreadable;
    const DrillBest best = readDrillBest(settings.table(), drill, &unreadable);
    if (!unreadable.empty()) {
        reportStoredTimesOnce("settings " + settings.path() + ": " + unreadable +
                              " hold no time in seconds; read as empty slots");
    }
    return best;
}

int addDrillTime(Drill drill, float t) {
    engine::Settings& settings = engine::Settings::instance();
    DrillBest ours = readDrillBest(settings.table(), drill, nullptr);
    const int index = insertDrillTime(ours, t);
    // Another copy of the game may have stored drill times since this one read them: the
    // insert is an edit the store repeats on the three as stored when it writes.
    settings.edit([drill, t](engine::SettingsTable& stored) {
        DrillBest best = readDrillBest(stored, drill, nullptr);
        if (insertDrillTime(best, t) == -1) return;
        for (int slot = 0; slot < kDrillBestSlots; ++slot)
            stored.setFloat(slotKey(drill, slot), best[slot]);
    });
    return index;
}

}  // namespace pitcrew
