#include "replay/replay_player.h"

namespace pitcrew {

void ReplayPlayer::deliverDue(ReplayTarget& target) {
    const std::uint32_t step = target.replayStep();
    while (next_ < replay_.events.size() && replay_.events[next_].step <= step)
        deliver(replay_.events[next_++], target);
}

engine::Touch* ReplayPlayer::finger(int id, const engine::Vec2& p) {
    auto it = fingers_.find(id);
    if (it != fingers_.end()) return it->second.get();
    // A finger first seen moving (it came down while the game was paused).
    engine::RefPtr<engine::Touch> touch = engine::Touch::createInDesign(id, p);
    fingers_[id] = touch;
    return touch.get();
}

void ReplayPlayer::deliver(const ReplayEvent& event, ReplayTarget& target) {
    // A pause changed nothing the game saw: its touches in between are in the replay as the
    // game received them.
    if (event.touches.empty()) return;
    const char kind = event.touches.back().kind;
    engine::TouchSet set;
    std::vector<engine::RefPtr<engine::Touch>> keep;
    for (const ReplayTouch& t : event.touches) {
        const engine::Vec2 p(t.x, t.y);
        engine::Touch* touch = nullptr;
        if (t.kind == 'b') {
            touch = engine::Touch::createInDesign(t.id, p);
            fingers_[t.id] = touch;
        } else {
            touch = finger(t.id, p);
            touch->moveToInDesign(p);
        }
        if (t.kind == 'j') continue;
        keep.emplace_back(touch);
        set.push_back(touch);
        if (t.kind == 'e' || t.kind == 'c') fingers_.erase(t.id);
    }
    if (!set.empty() && target.takesPlayedTouches()) target.playTouches(kind, set);
}

std::vector<engine::Vec2> ReplayPlayer::fingersDown() const {
    std::vector<engine::Vec2> points;
    for (const auto& [id, touch] : fingers_) points.push_back(touch->getLocation());
    return points;
}

}  // namespace pitcrew
