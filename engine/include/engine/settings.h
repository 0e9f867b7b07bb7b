#pragma once

#include <map>
#include <string>
#include <variant>

namespace engine {

using SettingValue = std::variant<bool, float, std::string>;

// The key/value store the game keeps between launches: one JSON object in one file.
// Reads of a missing key (or of a key holding another type) return the caller's default.
// Writes are kept in memory and written out by flush(), which the director calls at the
// end of a frame in which something changed, on pause and on exit. A flush writes a
// temporary file, syncs it and renames it over the old one, so a crash leaves either the
// old or the new file, never a torn one.
class Settings {
public:
    static Settings& instance();

    // Opens (or creates on first flush) the store at `path`. An unreadable or corrupt file is
    // reported once in the log, moved aside to "<path>.corrupt" (never deleted) and replaced
    // by an empty store.
    void open(const std::string& path);
    const std::string& path() const { return path_; }
    // The default location for the application `appName` (a folder name):
    // $XDG_DATA_HOME/<appName>/settings.json, else ~/.local/share/<appName>/settings.json.
    static std::string defaultPath(const std::string& appName);

    bool getBool(const std::string& key, bool def = false) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    std::string getString(const std::string& key, const std::string& def = "") const;
    void setBool(const std::string& key, bool value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    const std::map<std::string, SettingValue>& values() const { return values_; }

    bool isDirty() const { return dirty_; }
    // Writes the store if it changed since the last flush. False (and a log line) when the
    // file cannot be written; the values stay in memory and dirty.
    bool flush();
    // Forgets every value without touching the file (tests).
    void clearInMemory();

private:
    std::string path_;
    std::map<std::string, SettingValue> values_;
    bool dirty_ = false;
    std::string lastWriteError_;  // so a failing disk is reported once, not every frame
};

}  // namespace engine
