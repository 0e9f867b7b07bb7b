#include "engine/scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"

namespace engine {

Scheduler::Timer* Scheduler::find(const Node* target, const std::string& key) {
    for (Timer& t : timers_)
        if (!t.removed && t.target == target && t.key == key) return &t;
    return nullptr;
}

const Scheduler::Timer* Scheduler::find(const Node* target, const std::string& key) const {
    return const_cast<Scheduler*>(this)->find(target, key);
}

void Scheduler::add(Node* target, const std::string& key, std::function<void(float)> fn,
                    float interval, bool paused) {
    if (!target || !fn) return;
    if (Timer* t = find(target, key)) {
        // The old function may hold the last reference to some node; let it go only after
        // this timer is updated, since that node's destructor unschedules too.
        std::function<void(float)> old = std::move(t->fn);
        t->fn = std::move(fn);
        t->interval = interval;
        t->elapsed = 0;
        t->sinceCall = 0;
        t->paused = paused;
        return;
    }
    timers_.push_back(Timer{target, key, std::move(fn), interval, 0, 0, paused, false});
}

void Scheduler::scheduleUpdate(Node* target, std::function<void(float)> fn, bool paused) {
    add(target, std::string(), std::move(fn), 0, paused);
}

void Scheduler::unscheduleUpdate(Node* target) {
    const std::string key;
    remove(false, target, &key);
}

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> fn,
                         float interval, bool paused) {
    // An empty key would collide with the per-frame update.
    if (key.empty()) return;
    add(target, key, std::move(fn), std::max(0.0f, interval), paused);
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (!key.empty()) remove(false, target, &key);
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    remove(false, target, nullptr);
}

void Scheduler::unscheduleAll() {
    remove(true, nullptr, nullptr);
}

void Scheduler::remove(bool all, const Node* target, const std::string* key) {
    for (Timer& t : timers_)
        if (all || (t.target == target && (!key || t.key == *key))) t.removed = true;
    compact();
}

void Scheduler::compact() {
    // While a frame is running, indices must stay put; the frame compacts at its end.
    if (updating_) return;
    std::vector<std::function<void(float)>> dropped;
    for (Timer& t : timers_)
        if (t.removed) dropped.push_back(std::move(t.fn));
    timers_.erase(
        std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.removed; }),
        timers_.end());
    // `dropped` dies here, after the list is consistent again: a function that held the
    // last reference to a node may run that node's destructor, which unschedules.
}

void Scheduler::pauseTarget(Node* target) {
    for (Timer& t : timers_)
        if (t.target == target) t.paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    for (Timer& t : timers_)
        if (t.target == target) t.paused = false;
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return find(target, key) != nullptr;
}

bool Scheduler::hasUpdate(const Node* target) const {
    return find(target, std::string()) != nullptr;
}

void Scheduler::update(float dt) {
    const bool outer = !updating_;
    updating_ = true;
    // Timers added by a callback wait for the next frame.
    const std::size_t count = timers_.size();
    runPass(true, dt, count);
    runPass(false, dt, count);
    if (!outer) return;
    updating_ = false;
    compact();
}

void Scheduler::runPass(bool updates, float dt, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        Timer& t = timers_[i];  // re-fetched every turn: callbacks may grow the list
        if (t.removed || t.paused || t.key.empty() != updates) continue;
        float given = dt;
        if (t.interval > 0) {
            t.elapsed += dt;
            t.sinceCall += dt;
            if (t.elapsed < t.interval) continue;
            // Keep the remainder, so a timer fires at whole multiples of its interval.
            t.elapsed = std::fmod(t.elapsed, double(t.interval));
            given = float(t.sinceCall);
            t.sinceCall = 0;
        }
        // Copies: the callback may replace or remove its own timer, or free its node.
        RefPtr<Node> keep(t.target);
        std::function<void(float)> fn = t.fn;
        fn(given);
    }
}

}  // namespace engine
