// The seven best totals and their mirror in the settings store.
//
// Another copy of the game may share the settings file, so a save never writes this copy's
// table over the file's: it is an edit the store replays on the stored table when it
// writes (an insert goes into the table as stored, whatever this copy saw at launch).
#include <algorithm>
#include <array>
#include <string>

#include "engine/log.h"
#include "engine/settings.h"
#include "state/shared_class.h"
#include "state/stored_time.h"

namespace {
const char* const kSavedFlagKey = "bHasSavedRecords";
constexpr int kSlots = QRN_SharedClass::kBestTimeSlots;
using Table = std::array<float, kSlots>;

std::string slotKey(int slot) {
    return "bestTime" + QRN_SharedClass::convertInt(slot);
}

// A hand-edited or damaged store must not put a nonsense value at the top of the table:
// anything that is not a real time reads as an empty slot (and is named in `unreadable`).
float readSlot(const engine::SettingsTable& settings, int slot, std::string* unreadable) {
    return pitcrew::readStoredTime(settings, slotKey(slot), unreadable);
}

// The stored slots, ascending with the empty ones last (insertion relies on it).
Table readTable(const engine::SettingsTable& settings, std::string* unreadable) {
    Table table;
    for (int slot = 0; slot < kSlots; ++slot) table[slot] = readSlot(settings, slot, unreadable);
    std::sort(table.begin(), table.end());
    return table;
}

// The table a save starts from: the stored one once a table was ever saved, else the
// table this copy holds.
Table baseTable(const engine::SettingsTable& settings, const Table& ours) {
    return settings.getBool(kSavedFlagKey, false) ? readTable(settings, nullptr) : ours;
}

void writeTable(engine::SettingsTable& settings, const Table& table) {
    for (int slot = 0; slot < kSlots; ++slot) settings.setFloat(slotKey(slot), table[slot]);
    settings.setBool(kSavedFlagKey, true);
}

// Inserts `t` before the first slot that is not better; a tie goes before the stored time,
// NaN finds no slot. The index, or -1.
int insertTime(Table& table, float t, bool chatty) {
    const Table copy = table;
    int index = -1;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (chatty) engine::log("compareTime : %f", copy[slot]);
        if (copy[slot] >= t) {
            index = slot;
            break;
        }
    }
    if (chatty) engine::log("inserting new time %f to index %i", t, index);
    if (index != -1) {
        table[index] = t;
        for (int k = index; k + 1 < kSlots; ++k) table[k + 1] = copy[k];
    }
    return index;
}

}  // namespace

void QRN_SharedClass::loadValuesFromSaveFile() {
    const engine::Settings& settings = engine::Settings::instance();
    hasSavedRecords = settings.getBool(kSavedFlagKey, false);
    if (!hasSavedRecords) {
        if (settings.hasKey(kSavedFlagKey) && settings.getBool(kSavedFlagKey, true)) {
            pitcrew::reportStoredTimesOnce(
                "settings " + settings.path() + ": \"" + kSavedFlagKey +
                "\" is not true or false; the best times are read as never saved");
        }
        return;
    }
    std::string unreadable;
    const Table table = readTable(settings.table(), &unreadable);
    for (int slot = 0; slot < kSlots; ++slot) {
        bestTimes[slot] = readSlot(settings.table(), slot, nullptr);
        engine::log("savedNum : %f", bestTimes[slot]);
    }
    if (!unreadable.empty()) {
        pitcrew::reportStoredTimesOnce("settings " + settings.path() + ": " + unreadable +
                                       " hold no time in seconds; read as empty slots");
    }
    std::copy(table.begin(), table.end(), bestTimes);
}

void QRN_SharedClass::saveValuesFromSaveFile() {
    engine::Settings& settings = engine::Settings::instance();
    engine::log("saving");
    Table ours;
    std::copy(bestTimes, bestTimes + kSlots, ours.begin());
    settings.edit(
        [ours](engine::SettingsTable& stored) { writeTable(stored, baseTable(stored, ours)); });
    const Table saved = readTable(settings.table(), nullptr);
    std::copy(saved.begin(), saved.end(), bestTimes);
    for (int slot = 0; slot < kSlots; ++slot) engine::log("saving time : %f", bestTimes[slot]);
    hasSavedRecords = true;
}

void QRN_SharedClass::addNewTimeToRecord(float t) {
    engine::Settings& settings = engine::Settings::instance();
    Table ours;
    std::copy(bestTimes, bestTimes + kSlots, ours.begin());
    // Said in the log once, for the table as this copy knows it; the store repeats the insert
    // quietly on the table as stored.
    Table table = baseTable(settings.table(), ours);
    insertTime(table, t, true);
    engine::log("saving");
    settings.edit([ours, t](engine::SettingsTable& stored) {
        Table base = baseTable(stored, ours);
        insertTime(base, t, false);
        writeTable(stored, base);
    });
    std::copy(table.begin(), table.end(), bestTimes);
    for (int slot = 0; slot < kSlots; ++slot) engine::log("saving time : %f", bestTimes[slot]);
    hasSavedRecords = true;
}

void QRN_SharedClass::takeStoredBestTimes() {
    const engine::Settings& settings = engine::Settings::instance();
    if (!settings.getBool(kSavedFlagKey, false)) return;
    const Table table = readTable(settings.table(), nullptr);
    std::copy(table.begin(), table.end(), bestTimes);
    hasSavedRecords = true;
}
