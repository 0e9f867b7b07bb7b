#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What one stop was made of: its touches with the step each arrived before, and what the game
// made of them. A stop is a pure function of its touches (the game moves in whole steps of
// 1/60 s), so playing them again gives the same times; docs/replay-format.md describes the
// text form, which any program can read.
namespace pitcrew {

struct ReplayTouch {
    // 'b' began, 'm' moved, 'e' ended, 'c' cancelled (the system took the finger), 'j' the
    // finger moved while the game was not told (paused): only its position changes.
    char kind = 'b';
    int id = 0;
    float x = 0, y = 0;  // design units, on the touch grid
};

struct ReplayEvent {
    std::uint32_t step = 0;            // game steps run before it
    bool pause = false;                // the game went to the background (and came back) here
    std::vector<ReplayTouch> touches;  // one touch set, as the game received it
};

// A job of the stop finished, for splits against the best run.
struct ReplaySplit {
    std::string job;  // "gas", "jack", "wheel", "tire", "nuts", "side", "windshield"
    std::uint32_t step = 0;
};

// The times of the results, in their order: total, first side, second side, lug nuts, jack,
// gas, reaction.
constexpr int kReplayTimeCount = 7;
using ReplayTimes = std::array<float, kReplayTimeCount>;

struct Replay {
    static constexpr int kFormatVersion = 1;
    int version = kFormatVersion;
    std::string buildId;
    int gameType = 0;  // ePitGameType
    bool multiplayer = false;
    std::uint32_t steps = 0;  // game steps from the stop's start to its end
    ReplayTimes times{};
    std::vector<ReplaySplit> splits;
    std::vector<ReplayEvent> events;
};

std::string writeReplay(const Replay& replay);
// False, with what is wrong (and its line) in `error`, when `text` is not a replay.
bool parseReplay(const std::string& text, Replay* replay, std::string* error);

// The identity of the game's rules in this build: a replay made by other rules cannot be
// checked by these.
const std::string& replayBuildId();

}  // namespace pitcrew
