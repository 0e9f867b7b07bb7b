/*
 * Holds the latest replay in memory and one best replay per kind on disk. A game type gives a kind
 * and a kind gives a path; an empty string at either step means nothing is kept, so saving returns
 * false and loading returns nothing. Reading and writing report their reason through `error`,
 * which the two best-replay functions put in the log.
 */
#include "replay/replay_shelf.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/atomic_file.h"
#include "engine/log.h"
#include "engine/settings.h"

namespace pitcrew {

namespace {
// A replay file is a few kilobytes; anything far bigger is not one (and is not read whole).
constexpr std::uintmax_t kMostReplayBytes = 4 * 1024 * 1024;

std::optional<Replay>& last() {
    static std::optional<Replay> replay;
    return replay;
}
}  // namespace

void setLastReplay(const Replay& replay) {
    last() = replay;
}

const Replay* lastReplay() {
    // The pointer leads into the stored replay itself, so the next setLastReplay() changes what a
    // caller still holding it sees.
    return last() ? &*last() : nullptr;
}

std::string bestReplayKind(int gameType) {
    // Types 0 and 5 share a kind and so compete for one file. Type 4 and unknown numbers get no
    // kind.
    switch (gameType) {
        case 0:
        case 5:
            return "stop";
        case 1:
            return "drill-jack";
        case 2:
            return "drill-gas";
        case 3:
            return "drill-tire";
        default:
            return "";
    }
}

std::string bestReplayPath(const std::string& kind) {
    const std::string& settings = engine::Settings::instance().path();
    if (settings.empty() || kind.empty()) return "";
    // Settings at "data/settings.json" and the kind "stop" give "data/replays/best-stop.replay".
    const std::filesystem::path folder = std::filesystem::path(settings).parent_path();
    return (folder / "replays" / ("best-" + kind + ".replay")).string();
}

bool readReplayFile(const std::string& path, Replay* replay, std::string* error) {
    // The error_code overload reports a missing file through `ec` instead of throwing.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        *error = "cannot read " + path + ": " + ec.message();
        return false;
    }
    if (size > kMostReplayBytes) {
        *error = path + " is too big to be a replay";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // This catches a file that would not open: that sets the fail bit without the end-of-file bit.
    if (!in.good() && !in.eof()) {
        *error = "cannot read " + path;
        return false;
    }
    std::string why;
    // parseReplay() assigns *replay only on success, so a bad file leaves the caller's replay as
    // it was.
    if (!parseReplay(text.str(), replay, &why)) {
        *error = path + ": " + why;
        return false;
    }
    return true;
}

bool writeReplayFile(const std::string& path, const Replay& replay, std::string* error) {
    return engine::writeFileAtomically(path, writeReplay(replay), error);
}

bool keepBestReplay(const std::string& kind, const Replay& replay) {
    const std::string path = bestReplayPath(kind);
    if (path.empty()) return false;
    std::string error;
    if (writeReplayFile(path, replay, &error)) return true;
    engine::log("replay: cannot keep the best %s replay: %s", kind.c_str(), error.c_str());
    return false;
}

std::optional<Replay> loadBestReplay(const std::string& kind) {
    const std::string path = bestReplayPath(kind);
    std::error_code ec;
    // Having no best yet is normal, so it is not logged.
    if (path.empty() || !std::filesystem::exists(path, ec)) return std::nullopt;
    Replay replay;
    std::string error;
    if (readReplayFile(path, &replay, &error)) return replay;
    // Kept aside, not deleted: it may be worth a look, and the next best replaces it.
    const std::string aside = path + ".damaged";
    // A successful rename clears `ec`, which the log line below uses to tell the two outcomes
    // apart.
    std::filesystem::rename(path, aside, ec);
    engine::log("replay: the best %s replay is damaged (%s); %s", kind.c_str(), error.c_str(),
                ec ? ("it could not be moved aside: " + ec.message()).c_str()
                   : ("moved aside to " + aside).c_str());
    return std::nullopt;
}

}  // namespace pitcrew
