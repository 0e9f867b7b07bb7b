/*
 * Finds assets by name under a root folder, tests whether they exist and reads them whole. exists
 * and readText both go through fullPath, which leaves names starting with '/' as they are.
 */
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
    // root_ must not become empty, since fullPath looks at its last character.
    root_ = dir.empty() ? "." : dir;
}

std::string FileUtils::fullPath(const std::string& name) const {
    if (name.empty() || name.front() == '/') return name;
    if (root_.back() == '/') return root_ + name;
    return root_ + "/" + name;
}

bool FileUtils::exists(const std::string& name) const {
    struct stat info {};
    // Only regular files count, so the name of a folder gives false.
    return ::stat(fullPath(name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::string> FileUtils::readText(const std::string& name) const {
    if (!exists(name)) return std::nullopt;
    std::ifstream in(fullPath(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file sets the fail bit on `text`, not the bad bit on `in`, so it is returned as an
    // empty string and not as nullopt.
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

}  // namespace engine
