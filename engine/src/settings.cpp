#include "engine/settings.h"

#include <algorithm>
#include <cstdlib>

#include "engine/atomic_file.h"
#include "engine/log.h"
#include "settings_file.h"
#include "thread_support.h"

namespace engine {

namespace {

// After a failed write (a full disk, a folder that cannot be written) the next try waits
// this long, so a broken disk costs no thread and no system calls every frame.
constexpr std::chrono::seconds kRetryAfterFailure{1};

// A save that fails while the game ends is tried again after each of these pauses (about a
// second in all), then given up: the process must end.
constexpr std::chrono::milliseconds kExitRetryPauses[] = {
    std::chrono::milliseconds(100), std::chrono::milliseconds(200), std::chrono::milliseconds(300),
    std::chrono::milliseconds(400)};
constexpr std::chrono::milliseconds kExitRetryWindow{2500};

std::string keptInMemory(const std::string& path, const std::string& why) {
    return "settings " + path + ": " + why +
           "; the settings stay in memory until they can be written";
}

// A file that is there but could not be read must never be replaced by what this game
// happens to hold: it may be the only copy of what the player kept.
std::string notReadYet(const std::string& path, const StoredSettings& stored) {
    return "settings " + path + ": " + stored.problem + " and " + stored.aside +
           "; the settings stay in memory and are not written over a file the game has not read";
}

std::string notOurs(const std::string& path, const StoredSettings& stored) {
    return "settings " + path + ": " + stored.problem + "; it is left as it is";
}

}  // namespace

struct Settings::Written {
    bool ok = false;
    SettingsTable table;
    std::string failure;               // the log line of a failed pass
    std::vector<std::string> reports;  // other log lines
};

Settings& Settings::instance() {
    // Never destroyed: the director flushes it on exit, after other statics may be gone.
    static Settings* settings = new Settings;
    return *settings;
}

Settings::~Settings() {
    std::unique_lock<std::mutex> lock(mutex_);
    waitForWriter(lock);
}

std::string Settings::defaultPath(const std::string& appName) {
    const std::string tail = "/" + appName + "/settings.json";
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is invalid and to be ignored.
    if (data && data[0] == '/') return std::string(data) + tail;
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : ".") + "/.local/share" + tail;
}

bool Settings::open(const std::string& path, std::string* refusal) {
    std::vector<std::string> lines;
    bool accepted = true;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        waitForWriter(lock);
        path_ = path;
        unwritten_.clear();
        lastEdit_ = handedOver_ = written_ = 0;
        storedFresh_ = lastPassFailed_ = false;
        lastReport_.clear();
        reports_.clear();
        table_.clear();
        if (!path.empty()) {
            // A link (into a synced folder, say) is read and written through, and the lock
            // is its target's folder's, which every copy through any link shares.
            const std::string file = followLinks(path);
            // Removing a temporary file is safe only while no copy of the game is writing.
            SettingsLock fileLock(file, false);
            if (fileLock.held()) removeStaleTemporaries(file);
            if (fileLock.busy()) {
                // What is on disk is still whole (saves are renamed into place): read it, and
                // keep the saves in memory until the lock can be had.
                lastReport_ = keptInMemory(path, fileLock.error() + ", so it was read without it");
                lines.push_back(lastReport_);
            }
            StoredSettings stored = readStoredSettings(file, !fileLock.busy());
            for (const std::string& dropped : stored.droppedKeys)
                lines.push_back("settings " + path + ": " + dropped + "; dropped");
            switch (stored.state) {
                case StoredSettings::State::kMissing:  // first launch: created on the first save
                    break;
                case StoredSettings::State::kRead:
                    table_ = std::move(stored.table);
                    break;
                case StoredSettings::State::kMovedAside:
                    lines.push_back("settings " + path + ": " + stored.problem + "; " +
                                    stored.aside + ", starting with empty settings");
                    break;
                case StoredSettings::State::kUnread:
                    lastReport_ = notReadYet(path, stored);
                    lines.push_back(lastReport_);
                    break;
                case StoredSettings::State::kForeign:
                    // Someone else's file: the store lives in memory and never touches it.
                    lines.push_back(notOurs(path, stored));
                    if (refusal) *refusal = stored.problem;
                    path_.clear();
                    accepted = false;
                    break;
            }
        }
        lastStored_ = table_;
    }
    for (const std::string& line : lines) log("%s", line.c_str());
    return accepted;
}

void Settings::setBool(const std::string& key, bool value) {
    edit([key, value](SettingsTable& table) { table.setBool(key, value); });
}

void Settings::setFloat(const std::string& key, float value) {
    edit([key, value](SettingsTable& table) { table.setFloat(key, value); });
}

void Settings::setString(const std::string& key, const std::string& value) {
    edit([key, value](SettingsTable& table) { table.setString(key, value); });
}

void Settings::edit(Edit edit) {
    edit(table_);
    std::lock_guard<std::mutex> lock(mutex_);
    unwritten_.push_back({++lastEdit_, std::move(edit)});
}

bool Settings::isDirty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return written_ < lastEdit_;
}

void Settings::save() {
    std::unique_lock<std::mutex> lock(mutex_);
    const bool changed = takeWrittenResults();
    if (path_.empty()) {  // a store that was never opened lives in memory only
        unwritten_.clear();
        handedOver_ = written_ = lastEdit_;
    } else if (written_ < lastEdit_ && !writerRunning_ &&
               !(lastPassFailed_ &&
                 std::chrono::steady_clock::now() - failedAt_ < kRetryAfterFailure)) {
        handedOver_ = lastEdit_;
        startWriter(lock);
    } else if (writerRunning_) {
        handedOver_ = lastEdit_;  // the running pass takes these next
    }
    // Without threads the pass above has already run: its save is told this frame.
    const bool saved = takeNewSaves();
    std::vector<std::string> lines = std::move(reports_);
    reports_.clear();
    lock.unlock();
    for (const std::string& line : lines) log("%s", line.c_str());
    if (changed && storedChangeListener_) storedChangeListener_();
    if (saved && savedListener_) savedListener_();
}

bool Settings::flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (path_.empty()) {
        unwritten_.clear();
        handedOver_ = written_ = lastEdit_;
        return true;
    }
    handedOver_ = lastEdit_;
    if (written_ < lastEdit_) {
        if (!writerRunning_) startWriter(lock);
        waitForWriter(lock);
    }
    const bool changed = takeWrittenResults();
    const bool ok = written_ == lastEdit_;
    const bool saved = takeNewSaves();
    std::vector<std::string> lines = std::move(reports_);
    reports_.clear();
    lock.unlock();
    for (const std::string& line : lines) log("%s", line.c_str());
    if (changed && storedChangeListener_) storedChangeListener_();
    if (saved && savedListener_) savedListener_();
    return ok;
}

bool Settings::flushBeforeExit() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (path_.empty()) return true;
    // The newest edit any thread has made; lastEdit_ itself belongs to the game thread.
    const std::uint64_t target =
        unwritten_.empty() ? written_ : std::max(written_, unwritten_.back().number);
    handedOver_ = std::max(handedOver_, target);
    auto tryOnce = [&] {
        if (written_ >= target) return;
        if (!writerRunning_) startWriter(lock);
        waitForWriter(lock);
    };
    // A pass against a folder another program keeps locked takes the lock's patience: the
    // retries stop once this has passed, so the game still ends soon.
    const auto giveUp = std::chrono::steady_clock::now() + kExitRetryWindow;
    tryOnce();
    for (const auto pause : kExitRetryPauses) {
        if (written_ >= target || std::chrono::steady_clock::now() >= giveUp) break;
        lock.unlock();
        std::this_thread::sleep_for(pause);
        lock.lock();
        tryOnce();
    }
    const bool ok = written_ >= target;
    std::vector<std::string> lines = std::move(reports_);
    reports_.clear();
    lock.unlock();
    for (const std::string& line : lines) log("%s", line.c_str());
    return ok;
}

void Settings::clearInMemory() {
    std::unique_lock<std::mutex> lock(mutex_);
    waitForWriter(lock);
    table_.clear();
    lastStored_.clear();
    unwritten_.clear();
    handedOver_ = written_ = lastEdit_;
    storedFresh_ = false;
}

// --- the writer thread (everything below runs with mutex_ held unless it says otherwise) --

void Settings::startWriter(std::unique_lock<std::mutex>& lock) {
#if ENGINE_NO_THREADS
    // The pass runs here. In a page the file lives in memory (the page copies it to the
    // browser's storage), so it is quick.
    writerRunning_ = true;
    lock.unlock();
    writerLoop();
    lock.lock();
#else
    (void)lock;
    // A writer that said it is done has left the lock behind; it only has to return.
    if (writer_.joinable()) writer_.join();
    writerRunning_ = true;
    writer_ = std::thread(&Settings::writerLoop, this);
#endif
}

void Settings::waitForWriter(std::unique_lock<std::mutex>& lock) {
    writerIdle_.wait(lock, [this] { return !writerRunning_; });
    if (writer_.joinable()) writer_.join();
}

void Settings::writerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (written_ < handedOver_) {
        const std::uint64_t target = handedOver_;
        std::vector<Edit> edits;
        for (const PendingEdit& pending : unwritten_)
            if (pending.number <= target) edits.push_back(pending.edit);
        const std::string path = path_;
        SettingsTable base = lastStored_;
        lock.unlock();
        Written pass = writeOnce(path, std::move(edits), std::move(base));
        lock.lock();
        for (std::string& line : pass.reports) reports_.push_back(std::move(line));
        if (!pass.ok) {
            if (pass.failure != lastReport_) reports_.push_back(pass.failure);
            lastReport_ = pass.failure;
            lastPassFailed_ = true;
            failedAt_ = std::chrono::steady_clock::now();
            break;
        }
        written_ = target;
        ++savesOnDisk_;
        lastStored_ = std::move(pass.table);
        storedFresh_ = true;
        lastPassFailed_ = false;
        lastReport_.clear();
        std::size_t done = 0;
        while (done < unwritten_.size() && unwritten_[done].number <= target) ++done;
        unwritten_.erase(unwritten_.begin(), unwritten_.begin() + long(done));
    }
    writerRunning_ = false;
    writerIdle_.notify_all();
}

// Runs on the writer thread without mutex_: only its arguments and the file.
Settings::Written Settings::writeOnce(const std::string& path, std::vector<Edit> edits,
                                      SettingsTable base) const {
    Written pass;
    const std::string file = followLinks(path);
    SettingsLock fileLock(file, true);
    if (!fileLock.held()) {
        pass.failure = keptInMemory(path, fileLock.error());
        return pass;
    }
    // Keys of other types were named when the file was opened; they are dropped again here.
    StoredSettings stored = readStoredSettings(file);
    switch (stored.state) {
        case StoredSettings::State::kRead:
            base = std::move(stored.table);
            break;
        case StoredSettings::State::kMissing:
            // Deleted while the game ran (or never there): what we last wrote is the table.
            break;
        case StoredSettings::State::kMovedAside:
            pass.reports.push_back("settings " + path + ": " + stored.problem + "; " +
                                   stored.aside + ", written again from the settings in memory");
            break;
        case StoredSettings::State::kUnread:
            pass.failure = notReadYet(path, stored);
            return pass;
        case StoredSettings::State::kForeign:  // put there while the game ran
            pass.failure = notOurs(path, stored) + "; the settings stay in memory";
            return pass;
    }
    for (const Edit& edit : edits) edit(base);
    std::string text, error;
    if (!settingsText(base, &text, &error) || !writeFileAtomically(file, text, &error)) {
        pass.failure = keptInMemory(path, error);
        return pass;
    }
    pass.ok = true;
    pass.table = std::move(base);
    return pass;
}

bool Settings::takeWrittenResults() {
    if (!storedFresh_) return false;
    // What the file holds now (other copies' keys included), with what is still to be
    // written on top, in order.
    SettingsTable taken = lastStored_;
    for (const PendingEdit& pending : unwritten_) pending.edit(taken);
    storedFresh_ = false;
    const bool changed = taken.values() != table_.values();
    table_ = std::move(taken);
    return changed;
}

std::string Settings::savingProblem() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastReport_;
}

void Settings::setStoredChangeListener(std::function<void()> listener) {
    storedChangeListener_ = std::move(listener);
}

bool Settings::takeNewSaves() {
    const bool fresh = savesOnDisk_ != savesTold_;
    savesTold_ = savesOnDisk_;
    return fresh;
}

void Settings::setSavedListener(std::function<void()> listener) {
    savedListener_ = std::move(listener);
}

std::uint64_t Settings::savesOnDisk() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return savesOnDisk_;
}

}  // namespace engine
