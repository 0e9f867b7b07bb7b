#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace pitcrew::server {

// Who on this instance waits for a player's events: open WebSockets and long polls. The store
// says when a player has new events (a notification from any instance); the hub wakes whoever
// waits here, and they read the events from the store themselves.
class EventHub {
  public:
    using Wake = std::function<void()>;
    using Close = std::function<void()>;

    // `wake` runs on every new event of `player`; `close` when too many sockets of the player
    // are open (the oldest goes). `limit` 0: no limit (a long poll).
    std::uint64_t subscribe(const std::string& player, Wake wake, Close close, int limit);
    void unsubscribe(const std::string& player, std::uint64_t id);
    void wake(const std::string& player);
    // After notifications may have been missed: everyone looks again.
    void wakeAll();
    std::size_t size() const;

  private:
    struct Entry {
        Wake wake;
        Close close;
        bool counted;
    };
    mutable std::mutex mutex_;
    std::uint64_t next_ = 1;
    std::map<std::string, std::map<std::uint64_t, Entry>> players_;
};

}  // namespace pitcrew::server
