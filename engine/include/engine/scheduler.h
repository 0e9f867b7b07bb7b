#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

// Per-node update callbacks and named timers, run once per frame by the director.
class Scheduler {
  public:
    void scheduleUpdate(Node* target, std::function<void(float)> fn, bool paused);
    void unscheduleUpdate(Node* target);
    void schedule(Node* target, const std::string& key, std::function<void(float)> fn,
                  float interval, bool paused);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAllForTarget(Node* target);
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    bool hasUpdate(const Node* target) const;
    // Runs the update callbacks (in the order they were scheduled), then the timers.
    // Callbacks may schedule, unschedule, remove nodes or replace the scene.
    void update(float dt);
    // Drops every callback of every node (the director's reset).
    void unscheduleAll();

  private:
    struct Timer {
        Node* target;
        std::string key;  // empty for the per-frame update
        std::function<void(float)> fn;
        float interval;
        double elapsed;    // towards the next call; double so long runs keep their phase
        double sinceCall;  // what the next call is given
        bool paused;
        bool removed;
    };
    Timer* find(const Node* target, const std::string& key);
    const Timer* find(const Node* target, const std::string& key) const;
    void add(Node* target, const std::string& key, std::function<void(float)> fn, float interval,
             bool paused);
    // Marks the matching timers removed (all, or the target's, or its one key) and compacts.
    void remove(bool all, const Node* target, const std::string* key);
    void compact();
    // Runs the first `count` timers: the updates, or the named timers.
    void runPass(bool updates, float dt, std::size_t count);
    std::vector<Timer> timers_;
    bool updating_ = false;
};

}  // namespace engine
