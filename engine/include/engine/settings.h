#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/settings_table.h"

namespace engine {

// The key/value store the game keeps between launches: one JSON object in one file.
//
// Every change is an edit, applied to the values in memory at once and, when the store is
// saved, applied again to what the file holds at that moment: a writer thread takes the
// file's lock, re-reads it, replays the edits not yet written in the order they were made,
// writes a temporary file, syncs it and renames it over the old one. So a crash leaves the
// old or the new file, never a torn one; saves are never reordered; and two copies of the
// game on one file keep each other's keys (an edit that reads what it changes, such as an
// insert into the best times, works on the stored table, not on this copy's older one).
// The table written becomes the values in memory (with the later edits replayed on it).
class Settings {
  public:
    using Edit = std::function<void(SettingsTable&)>;

    static Settings& instance();
    Settings() = default;
    // Waits for a write under way (it is never cut short); unwritten edits are dropped.
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Opens (or creates on the first save) the store at `path`; "" keeps it in memory only.
    // A path that is a symbolic link is read and written through to its target, and the
    // lock copies share is on the target's folder. When another program holds that folder
    // locked, it waits a bounded time, reads the file without the lock and holds the saves
    // in memory until the lock can be had (savingProblem() says so meanwhile).
    // Waits for the saves of a store opened before and forgets its unwritten edits. A file
    // that is not a table is reported once in the log and moved aside to "<path>.corrupt"
    // (never deleted). A file that cannot be read nor moved aside is never written over:
    // saves then stay in memory, saying so once, until the file can be read or moved aside.
    // Only what may be a damaged settings file is moved: a file that never was one (a
    // program, a user's text, a folder) is left as it is, the store stays in memory only
    // (path() empty) and open() says so in the log and returns false, with what the file
    // is in `refusal` when it is given.
    bool open(const std::string& path, std::string* refusal = nullptr);
    const std::string& path() const { return path_; }
    // The default location for the application `appName` (a folder name):
    // $XDG_DATA_HOME/<appName>/settings.json, else ~/.local/share/<appName>/settings.json.
    static std::string defaultPath(const std::string& appName);

    bool getBool(const std::string& key, bool def = false) const {
        return table_.getBool(key, def);
    }
    float getFloat(const std::string& key, float def = 0.0f) const {
        return table_.getFloat(key, def);
    }
    std::string getString(const std::string& key, const std::string& def = "") const {
        return table_.getString(key, def);
    }
    bool hasKey(const std::string& key) const { return table_.hasKey(key); }
    const std::map<std::string, SettingValue>& values() const { return table_.values(); }
    const SettingsTable& table() const { return table_; }

    void setBool(const std::string& key, bool value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    // `edit` must depend only on the table it is given and what it captured: it runs now on
    // this thread and later on the writer's, against the stored table.
    void edit(Edit edit);

    // Called on the game thread (from save() or flush()) when the table a write produced
    // differs from what this copy held: another copy of the game had stored something
    // meanwhile. Lets the game take the merged table as its own.
    void setStoredChangeListener(std::function<void()> listener);

    // Called on the game thread (from save() or flush()) once a save is on disk: after the
    // writes that finished since the last call (once for them all), never for a write that
    // failed. A host that copies the file elsewhere (a page's storage) copies it then.
    void setSavedListener(std::function<void()> listener);
    // How many writes have put the file on disk since the process started (any thread).
    std::uint64_t savesOnDisk() const;

    // True while some edit is not yet in the file.
    bool isDirty() const;
    // Any thread: why the settings are held in memory and not written (the log line said
    // it: a folder locked by another program, a full disk, a file it cannot read), or ""
    // while saves are written. For a host to show on screen.
    std::string savingProblem() const;
    // Takes in the table the writer thread last wrote (what other copies stored included),
    // then starts writing every edit made so far on that thread and returns at once (the
    // director calls it at the end of every frame). After a failed write it retries at most
    // once a second.
    void save();
    // Writes every edit made so far and waits for it: true once they are in the file. False
    // (and a log line, once until something changes) when the file cannot be written; the
    // values stay in memory and dirty.
    bool flush();
    // Any thread, for a process about to end (a quit, a signal): writes every edit made so
    // far and waits, trying a write that fails again a few times within about a second (a
    // sync or rename that fails once must not lose the last stop). True once they are in
    // the file. It does not take in what other copies stored; the game is ending.
    bool flushBeforeExit();
    // Forgets every value and unwritten edit without touching the file (tests).
    void clearInMemory();

  private:
    struct PendingEdit {
        std::uint64_t number;
        Edit edit;
    };
    struct Written;  // one pass of the writer, filled in on its thread

    // Called with mutex_ held through `lock`.
    void startWriter(std::unique_lock<std::mutex>& lock);
    void writerLoop();
    Written writeOnce(const std::string& path, std::vector<Edit> edits, SettingsTable base) const;
    void waitForWriter(std::unique_lock<std::mutex>& lock);
    // Game thread: takes in what the writer finished (the stored table, its log lines); true
    // when that changed the values.
    bool takeWrittenResults();
    // Game thread, mutex_ held: true when a write finished since the saved listener last
    // heard.
    bool takeNewSaves();

    std::string path_;
    SettingsTable table_;         // game thread: what the game reads
    std::uint64_t lastEdit_ = 0;  // game thread: number of the newest edit

    mutable std::mutex mutex_;  // guards everything below
    std::condition_variable writerIdle_;
    std::thread writer_;
    bool writerRunning_ = false;
    std::vector<PendingEdit> unwritten_;  // edits not yet in the file, oldest first
    std::uint64_t handedOver_ = 0;        // edits up to this number are to be written
    std::uint64_t written_ = 0;           // edits up to this number are in the file
    SettingsTable lastStored_;            // the table the file held after our last read/write
    bool storedFresh_ = false;            // lastStored_ changed since the game thread took it
    std::function<void()> storedChangeListener_;  // game thread only
    std::function<void()> savedListener_;         // game thread only
    std::uint64_t savesOnDisk_ = 0;               // successful writes
    std::uint64_t savesTold_ = 0;                 // game thread: savesOnDisk_ when last told
    bool lastPassFailed_ = false;
    std::chrono::steady_clock::time_point failedAt_;
    std::string lastReport_;            // so a failing disk is reported once, not every frame
    std::vector<std::string> reports_;  // log lines for the game thread to write
};

}  // namespace engine
