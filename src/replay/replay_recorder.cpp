/*
 * Builds one Replay in memory while a stop runs. start() empties it and opens the recording,
 * touches(), pause() and split() append to it, and finish() adds the result and closes it; outside
 * that span the appending calls do nothing.
 */
#include "replay/replay_recorder.h"

namespace pitcrew {

void ReplayRecorder::start(int gameType, bool multiplayer) {
    replay_ = Replay();
    replay_.buildId = replayBuildId();
    replay_.gameType = gameType;
    replay_.multiplayer = multiplayer;
    last_.clear();
    recording_ = true;
}

void ReplayRecorder::touches(char kind, const engine::TouchSet& set, std::uint32_t step) {
    if (!recording_ || set.empty()) return;
    ReplayEvent event;
    event.step = step;
    for (engine::Touch* touch : set) {
        const int id = touch->getId();
        if (kind == 'm') {
            // A move the game was not told of (it came while paused) still moved the finger:
            // the next move starts from there.
            const engine::Vec2 previous = touch->getPreviousLocation();
            // A finger last written at (100, 50) that now reports previous (120, 50) and location
            // (125, 50) gets a 'j' at 120, then an 'm' at 125, both in this one event.
            auto known = last_.find(id);
            if (known == last_.end() || !(known->second == previous))
                event.touches.push_back(ReplayTouch{'j', id, previous.x, previous.y});
        }
        const engine::Vec2 p = touch->getLocation();
        event.touches.push_back(ReplayTouch{kind, id, p.x, p.y});
        last_[id] = p;
    }
    replay_.events.push_back(std::move(event));
}

void ReplayRecorder::pause(std::uint32_t step) {
    if (!recording_) return;
    ReplayEvent event;
    event.step = step;
    event.pause = true;
    replay_.events.push_back(std::move(event));
}

void ReplayRecorder::split(const char* job, std::uint32_t step) {
    if (recording_) replay_.splits.push_back(ReplaySplit{job, step});
}

const Replay& ReplayRecorder::finish(const ReplayTimes& times, std::uint32_t steps) {
    // A second call leaves the first result in place. The reference returned is to replay_, which
    // the next start() empties.
    if (recording_) {
        replay_.times = times;
        replay_.steps = steps;
        recording_ = false;
    }
    return replay_;
}

}  // namespace pitcrew
