/*
 * Changes a node's position, rotation, scale or opacity over time. Each startWithTarget reads the
 * node's present values, and update(t) computes the new ones from those and the fraction t, not
 * from the last frame, so rounding errors do not add up. The create methods return autoreleased
 * objects, which must be retained before the pool drains if they are to live on.
 */
#include <algorithm>
#include <cmath>

#include "engine/actions.h"
#include "engine/node.h"

namespace engine {

namespace {

// A negative duration counts as zero.
float seconds(float s) {
    return std::max(0.0f, s);
}

// From t = 1 on the result is exactly `to`, which from + (to - from) can miss by rounding. A t
// below 0 is not held back and goes past `from`.
float lerp(float from, float to, float t) {
    return t >= 1 ? to : from + (to - from) * t;
}

}  // namespace

MoveTo* MoveTo::create(float s, const Vec2& to) {
    auto* action = new MoveTo(seconds(s));
    action->to_ = to;
    action->autorelease();
    return action;
}

void MoveTo::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    from_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t));
}

MoveBy* MoveBy::create(float s, const Vec2& delta) {
    auto* action = new MoveBy(seconds(s));
    action->delta_ = delta;
    action->autorelease();
    return action;
}

void MoveBy::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    from_ = target->getPosition();
}

void MoveBy::update(float t) {
    // Unlike lerp this does not stop at 1: with t = 1.1 and a delta of 10, the node stands 11 from
    // its start, so an ease can overshoot.
    if (target_) target_->setPosition(from_ + delta_ * t);
}

RotateBy* RotateBy::create(float s, float degrees) {
    auto* action = new RotateBy(seconds(s));
    action->delta_ = degrees;
    action->autorelease();
    return action;
}

void RotateBy::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    from_ = target->getRotation();
}

void RotateBy::update(float t) {
    // The angle is not wrapped here: from 350 by 20 ends at 370.
    if (target_) target_->setRotation(from_ + delta_ * t);
}

ScaleTo* ScaleTo::create(float s, float scale) {
    return create(s, scale, scale);
}

ScaleTo* ScaleTo::create(float s, float scaleX, float scaleY) {
    auto* action = new ScaleTo(seconds(s));
    action->toX_ = scaleX;
    action->toY_ = scaleY;
    action->autorelease();
    return action;
}

void ScaleTo::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(lerp(fromX_, toX_, t));
    target_->setScaleY(lerp(fromY_, toY_, t));
}

FadeTo* FadeTo::create(float s, std::uint8_t opacity) {
    auto* action = new FadeTo(seconds(s));
    action->to_ = opacity;
    action->autorelease();
    return action;
}

void FadeTo::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    // Rounded because the cast would cut the fraction off: halfway from 0 to 255 is 127.5, which
    // becomes 128. The clamp is needed because a t below 0 can leave the byte's range, and
    // converting such a float is undefined.
    const float value = std::round(lerp(float(from_), float(to_), t));
    target_->setOpacity(std::uint8_t(std::clamp(value, 0.0f, 255.0f)));
}

FadeIn* FadeIn::create(float s) {
    auto* action = new FadeIn(seconds(s));
    action->to_ = 255;
    action->autorelease();
    return action;
}

FadeOut* FadeOut::create(float s) {
    auto* action = new FadeOut(seconds(s));
    action->to_ = 0;
    action->autorelease();
    return action;
}

}  // namespace engine
