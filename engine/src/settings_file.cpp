#include "settings_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

namespace engine {

namespace {

std::string folderOf(const std::string& path) {
    const std::filesystem::path target(path);
    return target.has_parent_path() ? target.parent_path().string() : std::string(".");
}

enum class Read { kMissing, kRead, kUnreadable, kForeign };

// What a damaged settings file of ours can look like: cut short or emptied (it begins as an
// object does, or holds nothing but spaces), or edited into other JSON. A file that is
// none of these (a program, a picture, a text of the user's named by mistake) was never
// ours: it must be neither moved nor written over.
bool couldBeOurs(const std::string& start) {
    const std::size_t first = start.find_first_not_of(" \t\r\n");
    return first == std::string::npos || start[first] == '{';
}

constexpr const char* kNotOurs =
    "a file that is no settings file of this game (neither JSON nor a cut-short JSON object)";

Read readWhole(const std::string& path, std::string* text, std::string* problem) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return Read::kMissing;
        *problem = std::strerror(errno);
        return Read::kUnreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        *problem = S_ISDIR(info.st_mode) ? "a folder, not a settings file"
                                         : "a device or a pipe, not a settings file";
        return Read::kForeign;
    }
    if (std::size_t(info.st_size) > kLargestSettingsFile) {
        // Only its start tells whether it was ever ours.
        std::ifstream in(path, std::ios::binary);
        std::string start(64, '\0');
        in.read(&start[0], std::streamsize(start.size()));
        start.resize(std::size_t(in.gcount()));
        if (in.gcount() > 0 && !couldBeOurs(start)) {
            *problem = kNotOurs;
            return Read::kForeign;
        }
        *problem = "larger than 1 MiB";
        return Read::kUnreadable;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *problem = std::strerror(errno ? errno : EACCES);
        return Read::kUnreadable;
    }
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) {
        *problem = "cannot be read";
        return Read::kUnreadable;
    }
    *text = out.str();
    return Read::kRead;
}

// Keeps the bad file for whoever wants to look at it, under the first free name.
bool moveAside(const std::string& path, std::string* where) {
    std::string aside = path + ".corrupt";
    struct stat info {};
    // rename replaces an existing file, so a free name is sought first; lstat also counts a
    // dangling link as taken. With .corrupt and .corrupt.1 present, the result is .corrupt.2.
    for (int n = 1; ::lstat(aside.c_str(), &info) == 0; ++n)
        aside = path + ".corrupt." + std::to_string(n);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        *where = std::string("could not be moved aside (") + std::strerror(errno) + ")";
        return false;
    }
    *where = "moved to " + aside;
    return true;
}

// A key as JSON writes it (quoted, control characters escaped): a damaged file cannot break
// the log line that names it.
std::string quotedKey(const std::string& key) {
    return nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The value as a setting, or false with what the key holds instead, for the log line.
bool toSetting(const nlohmann::json& value, SettingValue* out, std::string* instead) {
    if (value.is_boolean()) {
        *out = value.get<bool>();
    } else if (value.is_number()) {
        const double d = value.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
            *instead = "number too large for a float (" + value.dump() + ")";
            return false;
        }
        *out = float(d);
    } else if (value.is_string()) {
        *out = value.get<std::string>();
    } else {
        *instead = std::string(value.type_name()) + ", not a bool, number or string";
        return false;
    }
    return true;
}

}  // namespace

SettingsLock::SettingsLock(const std::string& settingsPath, bool createFolder,
                           std::chrono::milliseconds patience) {
    const std::string folder = folderOf(settingsPath);
    if (createFolder) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            error_ = "cannot create " + folder + ": " + ec.message();
            return;
        }
    }
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = "cannot open the folder " + folder + ": " + std::strerror(errno);
        return;
    }
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            error_ = "cannot lock the folder " + folder + ": " + std::strerror(errno);
            break;
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(patience);
            error_ = "the folder " + folder + " is locked by another program (waited " +
                     std::to_string(waited.count() / 1000.0).substr(0, 3) + " s)";
            busy_ = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(fd_);
    fd_ = -1;
}

SettingsLock::~SettingsLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the only descriptor releases the lock
}

StoredSettings readStoredSettings(const std::string& path, bool mayMoveAside) {
    StoredSettings stored;
    std::string text;
    const Read read = readWhole(path, &text, &stored.problem);
    if (read == Read::kMissing) return stored;
    if (read == Read::kForeign) {
        stored.state = StoredSettings::State::kForeign;
        return stored;
    }
    nlohmann::json doc;
    if (read == Read::kRead) {
        doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded() && !couldBeOurs(text)) {
            stored.problem = kNotOurs;
            stored.state = StoredSettings::State::kForeign;
            return stored;
        }
        if (doc.is_discarded())
            stored.problem = "not JSON";
        else if (!doc.is_object())
            stored.problem = "not a JSON object";
    }
    if (!stored.problem.empty()) {
        if (!mayMoveAside) {
            stored.aside = "is not moved aside while the folder is locked";
            stored.state = StoredSettings::State::kUnread;
            return stored;
        }
        stored.state = moveAside(path, &stored.aside) ? StoredSettings::State::kMovedAside
                                                      : StoredSettings::State::kUnread;
        return stored;
    }
    stored.state = StoredSettings::State::kRead;
    for (const auto& [key, value] : doc.items()) {
        SettingValue setting;
        std::string instead;
        if (toSetting(value, &setting, &instead))
            stored.table.values()[key] = std::move(setting);
        else
            stored.droppedKeys.push_back("key " + quotedKey(key) + " holds a " + instead);
    }
    return stored;
}

bool settingsText(const SettingsTable& table, std::string* text, std::string* error) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : table.values()) {
        // As a double, a float's shortest decimal form reads back as exactly the same float.
        if (const float* f = std::get_if<float>(&value))
            doc[key] = double(*f);
        else if (const bool* b = std::get_if<bool>(&value))
            doc[key] = *b;
        else
            doc[key] = std::get<std::string>(value);
    }
    // Bytes that are not UTF-8 cannot be JSON; they become U+FFFD rather than lose the file.
    *text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // The same limit as in readWhole, newline included, so a file written here is not refused for
    // its size at the next start.
    if (text->size() > kLargestSettingsFile) {
        *error = "the settings would be larger than 1 MiB, which the game refuses to read";
        return false;
    }
    return true;
}

}  // namespace engine
