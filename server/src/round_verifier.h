#pragma once

#include <cstdint>
#include <string>

namespace pitcrew::server {

// What playing a replay again with the game's own code shows.
struct ReplayCheck {
    enum class Outcome { Finished, NotFinished, Invalid, OtherBuild };
    Outcome outcome = Outcome::Invalid;
    // The stop's time as the game computes it (only for Finished).
    double timeSeconds = 0;
    // The times the replay itself records are not the ones its touches give: it was edited.
    bool claimDiffers = false;
    // The replay's own length: its frames at 1/60 s each.
    std::int64_t simulatedMs = 0;
    // For the log: why a replay was not finished or not valid.
    std::string detail;
};

// Plays replays again. Called from several verification workers at once.
class ReplayVerifier {
  public:
    virtual ~ReplayVerifier() = default;
    // The game build this verifier runs; a replay of another build is refused.
    virtual std::string build() const = 0;
    virtual ReplayCheck check(const std::string& replay) = 0;
};

}  // namespace pitcrew::server
