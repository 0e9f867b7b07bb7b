#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/settings_table.h"

namespace engine {

// The one size limit of a settings file, for the reader and the writer alike: the game
// never writes a file it would refuse to read. A table is a few hundred bytes.
constexpr std::size_t kLargestSettingsFile = std::size_t(1) << 20;

// How long a copy waits for another to let go of the lock before it goes on without it (a
// copy on a slow disk, or another program holding the folder locked, must not hang this
// one's start or its frames).
constexpr std::chrono::milliseconds kSettingsLockPatience{2000};

// Copies of the game that share a settings file take turns: each holds this advisory lock
// (flock on the file's folder) while it reads, changes and writes the file, or removes a
// temporary file beside it. `settingsPath` is the file itself, links followed.
class SettingsLock {
  public:
    // `createFolder`: make the folder first (a writer needs it; a reader of a missing
    // folder has nothing to read). Waits at most `patience` for the lock; error() then says
    // the folder is locked.
    SettingsLock(const std::string& settingsPath, bool createFolder,
                 std::chrono::milliseconds patience = kSettingsLockPatience);
    ~SettingsLock();
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;
    bool held() const { return fd_ >= 0; }
    // Not held because another holder kept it past the patience.
    bool busy() const { return busy_; }
    const std::string& error() const { return error_; }

  private:
    int fd_ = -1;
    bool busy_ = false;
    std::string error_;
};

// What the settings file holds now. Read with the lock held.
struct StoredSettings {
    enum class State {
        kMissing,     // no file: nothing stored yet
        kRead,        // `table` is the file's
        kMovedAside,  // the file was not a table (`problem`); it is kept at `aside`
        kUnread,      // the file could not be read (`problem`) nor moved aside (`aside`)
        kForeign,     // not a settings file, nor one damaged (`problem`): never touched
    };
    State state = State::kMissing;
    SettingsTable table;
    std::string problem, aside;
    // One line for each key of the file that holds no bool, number or string.
    std::vector<std::string> droppedKeys;
};
// `mayMoveAside`: false while the lock is not held, when a damaged file is left where it is
// (and reads as unread) until it is.
StoredSettings readStoredSettings(const std::string& path, bool mayMoveAside = true);

// The file's text for `table`, or false with `error` when it would be refused on reading.
bool settingsText(const SettingsTable& table, std::string* text, std::string* error);

}  // namespace engine
