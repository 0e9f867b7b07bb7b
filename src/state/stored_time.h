#pragma once

#include <string>

#include "engine/settings_table.h"

// Times read back from the settings store, for the table of whole stops and the drills alike.
namespace pitcrew {

// A time the clock can have measured: at least one frame and at most the stop's limit with
// the frame that passed it. Anything else in the store (0, -0.0, 1e-45, 999999.9, a
// non-number) is a hand edit or damage, and would top the list or never be beaten.
bool isMeasuredTime(float t);

// The time stored under `key`; the empty-slot value when the key is absent, holds the empty
// slot or holds no measured time. A key of the last kind is added to `unreadable` (", "
// between keys) when it is given.
float readStoredTime(const engine::SettingsTable& settings, const std::string& key,
                     std::string* unreadable);

// A damaged store is met again each time the records screen is built: each message is said
// once, not every time.
void reportStoredTimesOnce(const std::string& message);

}  // namespace pitcrew
