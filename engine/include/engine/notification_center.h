#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Named events posted by the engine or the game, e.g. "event_come_to_foreground".
class NotificationCenter {
  public:
    static NotificationCenter& instance();
    // `owner` identifies the observer for removal.
    void addObserver(const void* owner, const std::string& name, std::function<void()> fn);
    void removeObserver(const void* owner, const std::string& name);
    void removeAllObservers(const void* owner);
    void post(const std::string& name);
    // Names posted so far (tests).
    const std::vector<std::string>& posted() const { return posted_; }

  private:
    struct Observer {
        const void* owner;
        std::string name;
        std::function<void()> fn;
        unsigned long id;  // lets post() skip observers removed by an earlier one
    };
    std::vector<Observer> observers_;
    unsigned long nextId_ = 0;
    std::vector<std::string> posted_;
};

}  // namespace engine
