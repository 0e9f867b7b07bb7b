#include <algorithm>

#include "engine/actions.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    // Running an action again starts it over.
    target_ = target;
    started_ = true;
    done_ = false;
    stopped_ = false;
    time_ = 0;
    elapsed_ = 0;
}

void Action::step(float dt) {
    advance(dt);
}

void Action::update(float) {}

bool Action::isDone() const {
    return done_ || stopped_;
}

void Action::stop() {
    stopped_ = true;
    target_ = nullptr;
}

float Action::stepAndReturnLeftover(float dt) {
    return float(advance(dt));
}

double Action::advance(double dt) {
    if (!started_ || done_ || stopped_) return dt;
    time_ += dt;
    elapsed_ = float(time_);
    const bool finished = time_ >= double(duration_);
    // At the end the action is given exactly 1, so it lands on its end value.
    update(finished ? 1.0f : std::min(1.0f, float(time_ / double(duration_))));
    if (stopped_ || !finished) return 0;
    done_ = true;
    return time_ - double(duration_);
}

DelayTime* DelayTime::create(float seconds) {
    auto* action = new DelayTime(std::max(0.0f, seconds));
    action->autorelease();
    return action;
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* action = new CallFunc();
    action->fn_ = std::move(fn);
    action->autorelease();
    return action;
}

void CallFunc::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    called_ = false;
}

void CallFunc::update(float) {
    if (called_) return;
    called_ = true;
    // A copy: the call may stop this action, or drop the last reference to it.
    if (std::function<void()> fn = fn_) fn();
}

}  // namespace engine
