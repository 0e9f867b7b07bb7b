/*
 * Keeps one entry for each target node, holding its retained actions and a paused flag, and moves
 * them on once per update. An action starts as soon as it is added, or in resumeTarget if its
 * entry was paused. update steps a snapshot and hands finished actions to removeAction. Since
 * stopping or stepping an action can call back into this class, the removing methods take actions
 * out of entries_ before they stop them.
 */
#include <algorithm>

#include "engine/actions.h"
#include "engine/node.h"

namespace engine {

// The pointer leads into the entries_ vector, so it is good only until an entry is added or
// erased; look it up again after running an action.
ActionManager::Entry* ActionManager::find(const Node* target) {
    for (Entry& entry : entries_)
        if (entry.target == target) return &entry;
    return nullptr;
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
    return const_cast<ActionManager*>(this)->find(target);
}

// The paused argument counts only when this call creates the entry; a node that already has one
// keeps its flag. Adding the same action twice to a node does nothing.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* entry = find(target);
    if (!entry) {
        entries_.push_back(Entry{target, {}, paused});
        entry = &entries_.back();
    }
    auto& actions = entry->actions;
    if (std::find(actions.begin(), actions.end(), action) != actions.end()) return;
    actions.emplace_back(action);
    // A waiting node's actions start when it enters, with the values it has then.
    if (!entry->paused) action->startWithTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [target](const Entry& e) { return e.target == target; });
    if (it == entries_.end()) return;
    // Out of the list before stopping: releasing an action may free a node captured by one
    // of its call-backs, whose destructor comes back here.
    std::vector<RefPtr<Action>> dropped = std::move(it->actions);
    entries_.erase(it);
    for (auto& action : dropped) action->stop();
}

void ActionManager::removeAction(Action* action) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        auto& actions = entries_[i].actions;
        auto it = std::find(actions.begin(), actions.end(), action);
        if (it == actions.end()) continue;
        // This reference keeps the action alive through stop() once the list has let go of it.
        RefPtr<Action> keep = std::move(*it);
        actions.erase(it);
        // No entry stays without actions after a removal here, and its paused flag goes with it.
        if (actions.empty()) entries_.erase(entries_.begin() + long(i));
        keep->stop();
        return;
    }
}

void ActionManager::removeAllActions() {
    // The whole list is swapped out first, so an action added by a stop() lands in the fresh
    // entries_ and survives.
    std::vector<Entry> dropped;
    dropped.swap(entries_);
    for (Entry& entry : dropped)
        for (auto& action : entry.actions) action->stop();
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    entry->paused = false;
    // Starting works from a retained copy, so a change to the entry's list cannot upset the loop.
    std::vector<RefPtr<Action>> waiting;
    for (auto& action : entry->actions)
        if (!action->isStarted()) waiting.push_back(action);
    for (auto& action : waiting) action->startWithTarget(target);
}

// Counts actions still waiting in a paused entry too.
std::size_t ActionManager::numberOfRunningActions(const Node* target) const {
    const Entry* entry = find(target);
    return entry ? entry->actions.size() : 0;
}

void ActionManager::update(float dt) {
    // Step a retained snapshot: call-backs may stop actions, add new ones (they wait for the
    // next frame), remove nodes or replace the scene.
    struct Work {
        RefPtr<Node> target;
        RefPtr<Action> action;
    };
    std::vector<Work> work;
    for (Entry& entry : entries_) {
        if (entry.paused) continue;
        for (auto& action : entry.actions) work.push_back(Work{entry.target, action});
    }
    for (Work& w : work) {
        // An earlier step in this frame may have changed anything, so each item is checked again:
        // if the first action's step removes the second, the second is still in work but no longer
        // in its entry, and is skipped.
        const Entry* entry = find(w.target.get());
        if (!entry || entry->paused) continue;
        const auto& actions = entry->actions;
        if (std::find(actions.begin(), actions.end(), w.action) == actions.end()) continue;
        if (!w.action->isStarted()) continue;
        w.action->step(dt);
        if (w.action->isDone()) removeAction(w.action.get());
    }
}

}  // namespace engine
