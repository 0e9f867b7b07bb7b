#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/layer.h"
#include "engine/ref.h"
#include "engine/touch.h"
#include "replay/replay.h"

namespace pitcrew {

// What a replay is played into: the game layer, which counts its steps and takes touch sets
// the way the director would hand them over.
class ReplayTarget {
  public:
    virtual ~ReplayTarget() = default;
    // Game steps run so far in this stop.
    virtual std::uint32_t replayStep() const = 0;
    // False while the target would get no touches from the director (input off).
    virtual bool takesPlayedTouches() const = 0;
    // `kind`: 'b', 'm', 'e' or 'c'.
    virtual void playTouches(char kind, const engine::TouchSet& set) = 0;
};

// Feeds a replay's touches to its target, each set at the step it arrived before. Called at
// the start of every step (Director::setStepStartHook).
class ReplayPlayer {
  public:
    explicit ReplayPlayer(Replay replay) : replay_(std::move(replay)) {}
    void deliverDue(ReplayTarget& target);
    bool allDelivered() const { return next_ == replay_.events.size(); }
    const Replay& replay() const { return replay_; }
    std::size_t delivered() const { return next_; }
    // The fingers down now, in design units (for markers while watching).
    std::vector<engine::Vec2> fingersDown() const;

  private:
    void deliver(const ReplayEvent& event, ReplayTarget& target);
    engine::Touch* finger(int id, const engine::Vec2& p);

    Replay replay_;
    std::size_t next_ = 0;
    std::map<int, engine::RefPtr<engine::Touch>> fingers_;
};

}  // namespace pitcrew
