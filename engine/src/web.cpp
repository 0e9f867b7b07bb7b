#include "engine/web.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/log.h"

extern char** environ;

namespace engine {

namespace {

constexpr const char* kOpener = "xdg-open";

std::mutex& openerMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

UrlOpener& installedOpener() {
    static auto* opener = new UrlOpener;
    return *opener;
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

#if defined(__EMSCRIPTEN__)
// A page has no desktop opener; the web host installs the browser's own.
bool launchDesktopOpener(const std::string& url) {
    log("cannot open %s: a page has no %s, and no opener is installed", url.c_str(), kOpener);
    return false;
}
#else
// The opener is not waited for; a thread reaps it so it never lingers as a zombie. It gets
// none of our standard streams: in headless mode standard output carries the state lines and
// standard input the script, which a chatty or reading opener would spoil.
bool launchDesktopOpener(const std::string& url) {
    std::string program = kOpener;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    posix_spawn_file_actions_t streams;
    ::posix_spawn_file_actions_init(&streams);
    ::posix_spawn_file_actions_addopen(&streams, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&streams, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_adddup2(&streams, 1, 2);
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, kOpener, &streams, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&streams);
    if (error != 0) {
        log("cannot open %s: %s did not start (%s)", url.c_str(), kOpener, std::strerror(error));
        return false;
    }
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
#endif

// What may be shown of a refused address in one log line.
std::string printable(const std::string& url) {
    std::string out;
    for (unsigned char c : url) out += (c < 0x20 || c == 0x7f) ? '?' : char(c);
    return out;
}

}  // namespace

bool isOpenableUrl(const std::string& url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    std::size_t rest;
    if (startsWithNoCase(url, "http://"))
        rest = 7;
    else if (startsWithNoCase(url, "https://"))
        rest = 8;
    else
        return false;
    // Authority: [user@]host[:port], up to the path, query or fragment.
    std::string authority = url.substr(rest, url.find_first_of("/?#", rest) - rest);
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    std::string host = authority;
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string::npos) return false;
        host = host.substr(0, close + 1);
        return host.size() > 2;
    }
    if (const std::size_t colon = host.find(':'); colon != std::string::npos) host.erase(colon);
    return !host.empty();
}

bool openURL(const std::string& url) {
    if (!isOpenableUrl(url)) {
        log("refusing to open \"%s\": only http and https addresses with a host are opened",
            printable(url).c_str());
        return false;
    }
    UrlOpener opener;
    {
        std::lock_guard<std::mutex> lock(openerMutex());
        opener = installedOpener();
    }
    return opener ? opener(url) : launchDesktopOpener(url);
}

UrlOpener setUrlOpener(UrlOpener opener) {
    std::lock_guard<std::mutex> lock(openerMutex());
    UrlOpener old = std::move(installedOpener());
    installedOpener() = std::move(opener);
    return old;
}

}  // namespace engine
