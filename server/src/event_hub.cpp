/*
 * Keeps the callbacks of waiting connections by player, behind one mutex, and runs them only once
 * that mutex is released. A waiter enters through subscribe, is called by wake or wakeAll, and
 * leaves through unsubscribe with the id it was given. Since callbacks are copied or moved out
 * first, one may call back into the hub without deadlock, and may still run just after its entry
 * is gone.
 */
#include "event_hub.h"

#include <vector>

namespace pitcrew::server {

std::uint64_t EventHub::subscribe(const std::string& player, Wake wake, Close close, int limit) {
    Close evicted;
    std::uint64_t id;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        id = next_++;
        auto& entries = players_[player];
        entries[id] = Entry{std::move(wake), std::move(close), limit > 0};
        if (limit > 0) {
            // The new entry is already in the map and counts too: with limit 2 and counted ids 3,
            // 5 and 8, counted is 3 and id 3 goes.
            int counted = 0;
            for (const auto& [k, e] : entries) counted += e.counted ? 1 : 0;
            if (counted > limit) {
                // Ids grow with time: the first counted entry is the oldest socket.
                for (auto it = entries.begin(); it != entries.end(); ++it) {
                    if (!it->second.counted) continue;
                    evicted = std::move(it->second.close);
                    entries.erase(it);
                    break;
                }
            }
        }
    }
    if (evicted) evicted();
    return id;
}

void EventHub::unsubscribe(const std::string& player, std::uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = players_.find(player);
    if (found == players_.end()) return;
    // An id that subscribe has already evicted erases nothing, so a late unsubscribe does no harm.
    found->second.erase(id);
    if (found->second.empty()) players_.erase(found);
}

void EventHub::wake(const std::string& player) {
    std::vector<Wake> wakes;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = players_.find(player);
        if (found == players_.end()) return;
        for (const auto& [id, e] : found->second) wakes.push_back(e.wake);
    }
    for (const auto& w : wakes) w();
}

void EventHub::wakeAll() {
    std::vector<Wake> wakes;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& [player, entries] : players_)
            for (const auto& [id, e] : entries) wakes.push_back(e.wake);
    }
    for (const auto& w : wakes) w();
}

std::size_t EventHub::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t n = 0;
    for (const auto& [player, entries] : players_) n += entries.size();
    return n;
}

}  // namespace pitcrew::server
