#pragma once

#include <cstdint>
#include <map>

#include "engine/layer.h"
#include "engine/touch.h"
#include "replay/replay.h"

namespace pitcrew {

// Writes down a stop as the game layer receives it: each touch set with the number of game
// steps run before it, pauses, the jobs' completions, and finally the result.
class ReplayRecorder {
  public:
    void start(int gameType, bool multiplayer);
    bool isRecording() const { return recording_; }
    // `kind`: 'b', 'm', 'e' or 'c' (see ReplayTouch).
    void touches(char kind, const engine::TouchSet& set, std::uint32_t step);
    void pause(std::uint32_t step);
    void split(const char* job, std::uint32_t step);
    // Ends the recording; the replay is complete from then on.
    const Replay& finish(const ReplayTimes& times, std::uint32_t steps);
    const Replay& replay() const { return replay_; }
    std::size_t eventCount() const { return replay_.events.size(); }

  private:
    Replay replay_;
    bool recording_ = false;
    std::map<int, engine::Vec2> last_;  // where each finger was last written down
};

}  // namespace pitcrew
