/*
 * Keeps callbacks under an owner pointer and a name, and runs those whose name is posted, before
 * post returns and in the order they were added. Each registration has its own number, by which a
 * post under way recognises the ones still present.
 */
#include "engine/notification_center.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::instance() {
    // Never deleted, so other statics can still remove their observers during exit.
    static NotificationCenter* center = new NotificationCenter;
    return *center;
}

void NotificationCenter::addObserver(const void* owner, const std::string& name,
                                     std::function<void()> fn) {
    if (!fn) return;
    observers_.push_back(Observer{owner, name, std::move(fn), ++nextId_});
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    observers_.erase(
        std::remove_if(observers_.begin(), observers_.end(),
                       [&](const Observer& o) { return o.owner == owner && o.name == name; }),
        observers_.end());
}

void NotificationCenter::removeAllObservers(const void* owner) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [&](const Observer& o) { return o.owner == owner; }),
                     observers_.end());
}

void NotificationCenter::post(const std::string& name) {
    posted_.push_back(name);
    // Observers may add or remove observers; each one called must still be registered.
    std::vector<std::pair<unsigned long, std::function<void()>>> calls;
    for (const Observer& o : observers_)
        if (o.name == name) calls.emplace_back(o.id, o.fn);
    for (auto& [id, fn] : calls) {
        // Matching by id, not by owner and name, skips re-registrations: if callback 1 removes
        // observer 2 and adds it again as 3, neither runs in this post.
        const bool registered = std::any_of(observers_.begin(), observers_.end(),
                                            [id = id](const Observer& o) { return o.id == id; });
        if (registered) fn();
    }
}

}  // namespace engine
