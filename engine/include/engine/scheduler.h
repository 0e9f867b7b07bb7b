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

private:
    struct Timer {
        Node* target;
        std::string key;  // empty for the per-frame update
        std::function<void(float)> fn;
        float interval;
        float elapsed;
        bool paused;
        bool removed;
    };
    std::vector<Timer> timers_;
};

}  // namespace engine
