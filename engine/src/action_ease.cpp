/*
 * Wraps another action and bends its progress: the wrapper takes its length from the inner action,
 * keeps the time itself, and passes each fraction through ease() to the inner update().
 */
#include <algorithm>
#include <cmath>

#include "engine/actions.h"

namespace engine {

EaseAction::EaseAction(Action* inner) : Action(inner ? inner->getDuration() : 0), inner_(inner) {}

void EaseAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void EaseAction::update(float t) {
    if (inner_ && !stopped_) inner_->update(ease(std::clamp(t, 0.0f, 1.0f)));
}

void EaseAction::stop() {
    if (inner_ && inner_->isStarted()) inner_->stop();
    Action::stop();
}

EaseIn* EaseIn::create(Action* inner, float rate) {
    auto* action = new EaseIn(inner, rate);
    action->autorelease();
    return action;
}

float EaseIn::ease(float t) const {
    return std::pow(t, rate_);
}

EaseOut* EaseOut::create(Action* inner, float rate) {
    auto* action = new EaseOut(inner, rate);
    action->autorelease();
    return action;
}

float EaseOut::ease(float t) const {
    // Rate 2 turns 0.25 into 0.5; a rate of zero or below leaves t unchanged, which avoids
    // dividing by zero.
    return rate_ > 0 ? std::pow(t, 1.0f / rate_) : t;
}

EaseBounceOut* EaseBounceOut::create(Action* inner) {
    auto* action = new EaseBounceOut(inner);
    action->autorelease();
    return action;
}

float EaseBounceOut::curve(float tf) {
    // Pinned ends: the arcs' constants do not add up to exactly 1 in floating point.
    if (tf <= 0) return 0;
    if (tf >= 1) return 1;
    double t = tf;
    // k is w squared, so the first arc reaches 1 at t = 1 / w.
    constexpr double k = 7.5625, w = 2.75;
    if (t < 1 / w) return float(k * t * t);
    if (t < 2 / w) {
        // Centres t on this arc's lowest point: 0.75 at 1.5 / w, back to 1 at 2 / w.
        t -= 1.5 / w;
        return float(k * t * t + 0.75);
    }
    if (t < 2.5 / w) {
        t -= 2.25 / w;
        return float(k * t * t + 0.9375);
    }
    t -= 2.625 / w;
    return float(k * t * t + 0.984375);
}

}  // namespace engine
