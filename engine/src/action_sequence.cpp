/*
 * Combines actions: Sequence runs its parts one after another, Spawn runs them together. Frame
 * time enters through step and advance, and advance returns the time it did not use, so that
 * whatever follows can begin with it. An ease wrapper enters through update with a fraction
 * instead. Both need startWithTarget first; until then advance hands back all of dt and update
 * does nothing.
 */
#include <algorithm>

#include "engine/actions.h"

namespace engine {

// Enough extra time to push every remaining part of a sequence past its end when an ease
// wrapper asks for t = 1.
constexpr double kFinishMargin = 1.0;

Sequence* Sequence::create(const std::vector<Action*>& actions) {
    auto* sequence = new Sequence();
    for (Action* part : actions) {
        if (!part) continue;
        sequence->actions_.emplace_back(part);
        sequence->duration_ += part->getDuration();
    }
    sequence->autorelease();
    return sequence;
}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    current_ = 0;
    fed_ = 0;
    // Only the first part starts now; each later one captures its start values when reached.
    if (!actions_.empty()) actions_.front()->startWithTarget(target);
}

void Sequence::step(float dt) {
    advance(dt);
}

double Sequence::advance(double dt) {
    if (!started_ || done_ || stopped_) return dt;
    time_ += dt;
    elapsed_ = float(time_);
    return run(dt);
}

// Feeds time to the current part and passes what it leaves to the next: given 1.5 seconds, if the
// first part returns 0.5, the second starts and gets that 0.5 in the same frame. An empty sequence
// is done at once and returns all of dt.
double Sequence::run(double dt) {
    fed_ += dt;
    double left = dt;
    while (current_ < actions_.size()) {
        Action* part = actions_[current_].get();
        left = part->advance(left);
        // A call-back may have stopped this very sequence (its node left, or stopAllActions).
        if (stopped_) return 0;
        if (!part->isDone()) return 0;
        if (++current_ < actions_.size()) actions_[current_]->startWithTarget(target_);
    }
    done_ = true;
    return left;
}

void Sequence::update(float t) {
    if (!started_ || done_ || stopped_) return;
    if (t >= 1) {
        run(std::max(0.0, double(duration_) - fed_) + kFinishMargin);
        return;
    }
    // The fraction becomes a time, less what was already fed: with a duration of 4, t = 0.5 and
    // fed_ = 1.5, run gets 0.5. When an ease moves t backwards the result is not positive and the
    // sequence waits, since parts cannot be run in reverse.
    const double wanted = double(t) * double(duration_) - fed_;
    if (wanted > 0) run(wanted);
}

bool Sequence::isDone() const {
    return done_ || stopped_;
}

void Sequence::stop() {
    // Parts before current_ are done and later ones have not started, so at most this one needs
    // stopping.
    if (current_ < actions_.size() && actions_[current_]->isStarted()) actions_[current_]->stop();
    Action::stop();
}

Spawn* Spawn::create(const std::vector<Action*>& actions) {
    auto* spawn = new Spawn();
    for (Action* part : actions) {
        if (!part) continue;
        spawn->actions_.emplace_back(part);
        // A spawn lasts as long as its longest part.
        spawn->duration_ = std::max(spawn->duration_, part->getDuration());
    }
    spawn->autorelease();
    return spawn;
}

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    for (auto& part : actions_) part->startWithTarget(target);
}

void Spawn::step(float dt) {
    advance(dt);
}

double Spawn::advance(double dt) {
    if (!started_ || done_ || stopped_) return dt;
    time_ += dt;
    elapsed_ = float(time_);
    bool allDone = true;
    for (auto& part : actions_) {
        if (!part->isDone()) part->advance(dt);
        if (stopped_) return 0;
        allDone = allDone && part->isDone();
    }
    if (!allDone) return 0;
    done_ = true;
    // The surplus is measured from the longest part: with a duration of 2 and time_ at 2.3, 0.3 is
    // handed back.
    return std::max(0.0, time_ - double(duration_));
}

void Spawn::update(float t) {
    if (!started_ || stopped_) return;
    for (auto& part : actions_) {
        const float d = part->getDuration();
        // Each part gets a fraction of its own length: in a spawn of 4 seconds at t = 0.25, a part
        // of 2 seconds gets 0.5, and it stays at 1 from t = 0.5 on. A part of no length gets 1,
        // which also avoids dividing by zero.
        part->update(d > 0 && t < 1 ? std::min(1.0f, t * duration_ / d) : 1.0f);
        if (stopped_) return;
    }
}

bool Spawn::isDone() const {
    return done_ || stopped_;
}

void Spawn::stop() {
    for (auto& part : actions_)
        if (part->isStarted()) part->stop();
    Action::stop();
}

}  // namespace engine
