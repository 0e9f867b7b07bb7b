#include <algorithm>
#include <cmath>

#include "engine/actions.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"

namespace engine {

// Slack when turning the elapsed fraction into a frame index, so a frame boundary reached
// exactly in time is not missed by float rounding of t * frameCount.
constexpr double kFrameSlack = 1e-5;

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerFrame) {
    auto* animation = new Animation();
    for (SpriteFrame* frame : frames)
        if (frame) animation->frames_.emplace_back(frame);
    animation->delay_ = std::max(0.0f, delayPerFrame);
    animation->autorelease();
    return animation;
}

Animate* Animate::create(Animation* animation) {
    auto* action = new Animate();
    action->animation_ = animation;
    action->duration_ = animation ? animation->duration() : 0;
    action->autorelease();
    return action;
}

void Animate::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    shown_ = -1;
}

void Animate::update(float t) {
    if (!animation_ || !target_) return;
    const auto& frames = animation_->frames();
    const int count = int(frames.size());
    if (count == 0) return;
    int index = t >= 1 ? count - 1 : int(std::floor(double(t) * count + kFrameSlack));
    index = std::clamp(index, 0, count - 1);
    if (index == shown_) return;
    shown_ = index;
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setSpriteFrame(frames[index].get());
}

}  // namespace engine
