/*
 * Replaces a file so that a reader finds either the old contents or the new, not a part. The
 * contents go to a temporary file in the target's folder, are synced, and are then renamed over
 * the target; a failure on the way removes the temporary and leaves the old file as it was. Links
 * are followed first, and removeStaleTemporaries clears what an interrupted write left behind,
 * recognising it by the same name pattern.
 */
#include "engine/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace engine {

namespace {

// The temporary file of a write: a name no person would give a file of their own (hidden,
// the file's name, ".tmp-" and mkstemp's six characters), so that removing stale ones can
// never take a user's "settings.json.backup".
constexpr const char* kTemporaryPrefix = ".";
constexpr const char* kTemporaryInfix = ".tmp-";
constexpr std::size_t kTemporaryLetters = 6;

std::string temporaryPrefix(const std::filesystem::path& target) {
    return kTemporaryPrefix + target.filename().string() + kTemporaryInfix;
}

// Reads errno, so it must run right after the failed step, before another call such as close can
// change it.
std::string reason(const char* step) {
    return std::string(step) + ": " + std::strerror(errno);
}

bool writeAll(int fd, const std::string& contents) {
    const char* p = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes sets no errno, so one is supplied for the message.
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        p += n;
        left -= std::size_t(n);
    }
    return true;
}

}  // namespace

std::string followLinks(const std::string& path) {
    namespace fs = std::filesystem;
    constexpr int kMostLinks = 40;  // as the kernel's own limit: a loop of links ends
    fs::path resolved(path);
    for (int hop = 0; hop < kMostLinks; ++hop) {
        std::error_code ec;
        // A link whose target is missing still counts as a link, so the write creates the file it
        // points to.
        if (!fs::is_symlink(resolved, ec)) break;
        const fs::path target = fs::read_symlink(resolved, ec);
        if (ec) break;
        // A relative target counts from the link's own folder: conf/a pointing to b gives conf/b.
        resolved = target.is_absolute() ? target : resolved.parent_path() / target;
    }
    return resolved.string();
}

bool writeFileAtomically(const std::string& linkedPath, const std::string& contents,
                         std::string* error) {
    namespace fs = std::filesystem;
    // Renaming over a link would replace the link itself and leave the file behind it unchanged.
    const std::string path = followLinks(linkedPath);
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        *error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }

    std::string name = (folder / temporaryPrefix(target)).string() + "XXXXXX";
    std::vector<char> temp(name.begin(), name.end());
    temp.push_back('\0');
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        *error = reason("cannot create a temporary file");
        return false;
    }
    const std::string tempPath(temp.data());
    std::string failure;
    if (!writeAll(fd, contents))
        failure = reason("cannot write");
    else if (::fsync(fd) != 0)
        failure = reason("cannot sync");
    if (::close(fd) != 0 && failure.empty()) failure = reason("cannot close");
    if (failure.empty() && ::rename(tempPath.c_str(), path.c_str()) != 0)
        failure = reason("cannot rename");
    if (!failure.empty()) {
        ::unlink(tempPath.c_str());
        *error = failure;
        return false;
    }
    // The rename is durable only once the folder itself is synced.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // A folder that cannot be synced is not reported as a failure: the new file is already in
    // place.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Goes by names alone, so it must not run during a write to the same path. Links are not followed
// here: the temporaries of a linked file lie beside its final target.
void removeStaleTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const std::string prefix = temporaryPrefix(target);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For settings.json the prefix has 1 + 13 + 5 = 19 characters, so only names of 25 are
        // looked at further.
        if (name.size() != prefix.size() + kTemporaryLetters ||
            name.compare(0, prefix.size(), prefix))
            continue;
        bool temporary = true;
        for (std::size_t i = prefix.size(); i < name.size(); ++i)
            temporary = temporary && std::isalnum(static_cast<unsigned char>(name[i]));
        std::error_code ignored;
        if (temporary && it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
    }
}

}  // namespace engine
