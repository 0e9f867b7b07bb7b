#include "engine/file_utils.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace engine {

FileUtils& FileUtils::instance() {
    // Never destroyed: textures reloaded during shutdown still resolve their names.
    static FileUtils* utils = new FileUtils;
    return *utils;
}

void FileUtils::setAssetRoot(const std::string& dir) {
    // root_ must not be empty, since fullPath looks at its last character.
    root_ = dir.empty() ? "." : dir;
}

void FileUtils::setStandIn(const std::string& suffix, const std::string& standIn) {
    suffix_ = suffix;
    standIn_ = standIn;
}

std::string FileUtils::fullPath(const std::string& name) const {
    std::string path;
    if (name.empty() || name.front() == '/')
        path = name;
    else
        path = root_.back() == '/' ? root_ + name : root_ + "/" + name;
    if (!suffix_.empty() && path.size() > suffix_.size() &&
        path.compare(path.size() - suffix_.size(), suffix_.size(), suffix_) == 0) {
        std::string other = path.substr(0, path.size() - suffix_.size()) + standIn_;
        struct stat info {};
        if (::stat(other.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return other;
    }
    return path;
}

bool FileUtils::exists(const std::string& name) const {
    struct stat info {};
    return ::stat(fullPath(name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::string> FileUtils::readText(const std::string& name) const {
    // Keeps directories out, which some platforms let a stream open.
    if (!exists(name)) return std::nullopt;
    std::ifstream in(fullPath(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets a failure on text, not on in, so it still gives an empty string.
    if (in.bad()) return std::nullopt;
    return text.str();
}

}  // namespace engine
