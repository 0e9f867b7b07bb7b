#pragma once

#include <cstdint>
#include <string>

#include "replay/replay.h"

// Re-runs a replay in a headless game and says whether it gives the time it claims. For the
// `pitcrew --verify` command and for a service that checks the times players send it: link
// `pitcrew_verify` and call verifyReplay as often as needed. Each call starts the engine and
// the game from a fresh state and leaves them reset; calls must not overlap (the engine is
// single-threaded), so a threaded service runs them one at a time (or in worker processes).
namespace pitcrew {

struct VerifyOptions {
    // The generated assets (picture sizes decide the objects' touch areas).
    std::string assetDir;
    // Run a replay of another build too (golden replays across builds); never for a check.
    bool anyBuild = false;
};

struct VerifyResult {
    enum class Verdict {
        Equal,       // the re-run ended with exactly the recorded times
        Different,   // it ended with other times (or did not end where the replay did)
        OtherBuild,  // recorded by other rules: not re-run
        Unreadable,  // not a replay (`message` says what is wrong)
        Unfinished,  // the touches never end the stop
    };
    Verdict verdict = Verdict::Unreadable;
    std::string message;  // one line for a person
    Replay replay;        // as read (times, steps and build id as recorded)
    ReplayTimes computed{};
    std::uint32_t computedSteps = 0;
    std::string stateHash;  // the game's state at the end of the re-run
    bool equal() const { return verdict == Verdict::Equal; }
};

VerifyResult verifyReplay(const std::string& replayText, const VerifyOptions& options);

}  // namespace pitcrew
