/*
 * Reads a replay file, has verifyReplay play it again, and turns the verdict into printed lines
 * and a process exit code. A replay that cannot be read or is not accepted is reported on stderr,
 * the outcome of a re-run on stdout.
 */
#include "verify_command.h"

#include <cstdio>

#include "replay/replay_shelf.h"
#include "replay_verifier.h"

namespace desktop {

int runVerify(const std::string& path, const std::string& assetDir, bool anyBuild) {
    pitcrew::Replay replay;
    std::string error;
    if (!pitcrew::readReplayFile(path, &replay, &error)) {
        std::fprintf(stderr, "pitcrew: %s\n", error.c_str());
        return kVerifyUnreadable;
    }
    pitcrew::VerifyOptions options;
    options.assetDir = assetDir;
    options.anyBuild = anyBuild;
    // verifyReplay takes text, so the replay just read is written back to text and parsed a second
    // time there.
    const pitcrew::VerifyResult result =
        pitcrew::verifyReplay(pitcrew::writeReplay(replay), options);
    using Verdict = pitcrew::VerifyResult::Verdict;
    switch (result.verdict) {
        case Verdict::Unreadable:
            std::fprintf(stderr, "pitcrew: %s: %s\n", path.c_str(), result.message.c_str());
            return kVerifyUnreadable;
        case Verdict::OtherBuild:
            std::fprintf(stderr, "pitcrew: %s: %s\n", path.c_str(), result.message.c_str());
            return kVerifyOtherBuild;
        // Shares its exit code with a differing time, but has no state hash to print.
        case Verdict::Unfinished:
            std::printf("%s: %s\n", path.c_str(), result.message.c_str());
            return kVerifyDifferent;
        default:
            break;
    }
    // Differing builds get this far only with anyBuild set; otherwise the OtherBuild case has
    // already returned.
    if (replay.buildId != pitcrew::replayBuildId())
        std::printf("%s: recorded by build %s, re-run by build %s\n", path.c_str(),
                    replay.buildId.c_str(), pitcrew::replayBuildId().c_str());
    std::printf("%s: %s: %s\nstate %s\n", path.c_str(), result.message.c_str(),
                result.equal() ? "equal" : "DIFFERENT", result.stateHash.c_str());
    return result.equal() ? 0 : kVerifyDifferent;
}

}  // namespace desktop
