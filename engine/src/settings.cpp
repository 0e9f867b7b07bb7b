#include "engine/settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "atomic_file.h"
#include "engine/log.h"

namespace engine {

namespace {

// A settings file is a few hundred bytes; anything this large is not ours.
constexpr off_t kLargestSettingsFile = 1 << 20;

enum class Read { kMissing, kRead, kUnreadable };

Read readWhole(const std::string& path, std::string* text, std::string* problem) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return Read::kMissing;
        *problem = std::strerror(errno);
        return Read::kUnreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        *problem = "not a regular file";
        return Read::kUnreadable;
    }
    if (info.st_size > kLargestSettingsFile) {
        *problem = "larger than 1 MiB";
        return Read::kUnreadable;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    if (!in || in.bad()) {
        *problem = "cannot be read";
        return Read::kUnreadable;
    }
    *text = out.str();
    return Read::kRead;
}

// Keeps the bad file for whoever wants to look at it, under the first free name.
std::string moveAside(const std::string& path) {
    std::string aside = path + ".corrupt";
    struct stat info {};
    for (int n = 1; ::lstat(aside.c_str(), &info) == 0; ++n)
        aside = path + ".corrupt." + std::to_string(n);
    if (std::rename(path.c_str(), aside.c_str()) != 0)
        return std::string("could not be moved aside (") + std::strerror(errno) + ")";
    return "moved to " + aside;
}

// A key as JSON writes it (quoted, control characters escaped): a damaged file cannot break
// the log line that names it.
std::string quotedKey(const std::string& key) {
    return nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool toSetting(const nlohmann::json& value, SettingValue* out) {
    if (value.is_boolean()) {
        *out = value.get<bool>();
    } else if (value.is_number()) {
        const double d = value.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
        *out = float(d);
    } else if (value.is_string()) {
        *out = value.get<std::string>();
    } else {
        return false;
    }
    return true;
}

}  // namespace

Settings& Settings::instance() {
    // Never destroyed: the director flushes it on exit, after other statics may be gone.
    static Settings* settings = new Settings;
    return *settings;
}

std::string Settings::defaultPath(const std::string& appName) {
    const std::string tail = "/" + appName + "/settings.json";
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is invalid and to be ignored.
    if (data && data[0] == '/') return std::string(data) + tail;
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : ".") + "/.local/share" + tail;
}

void Settings::open(const std::string& path) {
    path_ = path;
    values_.clear();
    dirty_ = false;
    lastWriteError_.clear();

    // A save cut short by a crash leaves its temporary file; the file itself is whole.
    removeStaleTemporaries(path);
    std::string text, problem;
    const Read read = readWhole(path, &text, &problem);
    if (read == Read::kMissing) return;  // first launch: created on the first flush
    nlohmann::json doc;
    if (read == Read::kRead) {
        doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded())
            problem = "not JSON";
        else if (!doc.is_object())
            problem = "not a JSON object";
    }
    if (!problem.empty()) {
        log("settings %s: %s; %s, starting with empty settings", path.c_str(), problem.c_str(),
            moveAside(path).c_str());
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        SettingValue setting;
        if (toSetting(value, &setting))
            values_[key] = std::move(setting);
        else
            log("settings %s: key %s holds a %s, not a bool, number or string; dropped",
                path.c_str(), quotedKey(key).c_str(), value.type_name());
    }
}

bool Settings::getBool(const std::string& key, bool def) const {
    auto it = values_.find(key);
    const bool* v = it == values_.end() ? nullptr : std::get_if<bool>(&it->second);
    return v ? *v : def;
}

float Settings::getFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    const float* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string Settings::getString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

void Settings::setBool(const std::string& key, bool value) {
    values_[key] = value;
    dirty_ = true;
}

void Settings::setFloat(const std::string& key, float value) {
    values_[key] = value;
    dirty_ = true;
}

void Settings::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
    dirty_ = true;
}

bool Settings::hasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

bool Settings::flush() {
    if (!dirty_) return true;
    // A store that was never opened lives in memory only.
    if (path_.empty()) {
        dirty_ = false;
        return true;
    }
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        // As a double, a float's shortest decimal form reads back as exactly the same float.
        if (const float* f = std::get_if<float>(&value))
            doc[key] = double(*f);
        else if (const bool* b = std::get_if<bool>(&value))
            doc[key] = *b;
        else
            doc[key] = std::get<std::string>(value);
    }
    // Bytes that are not UTF-8 cannot be JSON; they become U+FFFD rather than lose the file.
    const std::string text =
        doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string error;
    if (!writeFileAtomically(path_, text, &error)) {
        // The director retries every frame; say it once until something changes.
        if (error != lastWriteError_)
            log("settings %s: %s; the settings stay in memory until they can be written",
                path_.c_str(), error.c_str());
        lastWriteError_ = error;
        return false;
    }
    lastWriteError_.clear();
    dirty_ = false;
    return true;
}

void Settings::clearInMemory() {
    values_.clear();
    dirty_ = false;
}

}  // namespace engine
