/*
 * Carries finger events from the host to menus and layers. dispatch lists the running scene's
 * nodes topmost first, matches the points to tracked touches, and then offers each new touch to
 * the menus or passes an old one to the menu that holds it. Touches without a holder go to the
 * layers together as one set. touches_ remembers every finger from its beginning until its end or
 * cancellation has been delivered. Handlers may change the scene or touches_ in the middle of
 * this, so entries are looked up again after calls.
 */
#include <algorithm>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/touch.h"

namespace engine {

namespace {

enum Phase { kBegan, kMoved, kEnded, kCancelled };

// Every node of the tree, topmost (last drawn) first, retained for the whole dispatch so
// a handler that removes nodes or replaces the scene cannot free what we still visit.
void collectDrawOrder(Node* node, std::vector<RefPtr<Node>>& out) {
    // Relies on children being sorted by z order. Those below 0 are drawn before their parent, the
    // rest after it: a parent P with A at -1 and B at 0 gives A, P, B, which topmostFirst reverses
    // to B, P, A.
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i)
        collectDrawOrder(children[i], out);
    out.emplace_back(node);
    for (; i < children.size(); ++i) collectDrawOrder(children[i], out);
}

// Without a scene the list is empty, and dispatch still keeps its record of touches.
std::vector<RefPtr<Node>> topmostFirst(Scene* scene) {
    std::vector<RefPtr<Node>> nodes;
    if (scene) collectDrawOrder(scene, nodes);
    std::reverse(nodes.begin(), nodes.end());
    return nodes;
}

bool takesTouches(const Menu& menu) {
    return menu.isRunning() && menu.isEnabled() && menu.isVisibleInTree();
}

// Each eligible layer gets the same set; no layer can keep it from those below. A layer removed by
// an earlier handler is still in the list, but is skipped once it is no longer running.
void sendToLayers(const std::vector<RefPtr<Node>>& nodes, int phase, const TouchSet& set) {
    if (set.empty()) return;
    for (const auto& node : nodes) {
        auto* layer = dynamic_cast<Layer*>(node.get());
        // Checked at each call: an earlier handler may have switched this one off.
        if (!layer || !layer->isRunning() || !layer->isTouchEnabled()) continue;
        switch (phase) {
            case kBegan:
                layer->onTouchesBegan(set);
                break;
            case kMoved:
                layer->onTouchesMoved(set);
                break;
            case kEnded:
                layer->onTouchesEnded(set);
                break;
            default:
                layer->onTouchesCancelled(set);
                break;
        }
    }
}

}  // namespace

// A touch of the event being dispatched, with the menu that holds it (if any).
struct Director::TouchItem {
    // Copies of what touches_ holds, not references into it: a handler may begin or cancel touches
    // and so move or erase the entries.
    RefPtr<Touch> touch;
    RefPtr<Node> menu;
    bool dropped;
};

void Director::touchesBegan(const std::vector<TouchPoint>& points) {
    dispatch(kBegan, points);
}
void Director::touchesMoved(const std::vector<TouchPoint>& points) {
    dispatch(kMoved, points);
}
void Director::touchesEnded(const std::vector<TouchPoint>& points) {
    dispatch(kEnded, points);
}
void Director::touchesCancelled(const std::vector<TouchPoint>& points) {
    dispatch(kCancelled, points);
}

// Director::end calls this before it retires the scene, so that the layers are still running and
// hear of it.
void Director::cancelAllTouches() {
    // The points are gathered first because dispatch erases from touches_, which would upset a
    // loop over it.
    std::vector<TouchPoint> points;
    for (const ActiveTouch& active : touches_) {
        const Vec2 p = active.touch->getLocationInView();
        points.push_back(TouchPoint{active.touch->getId(), p.x, p.y});
    }
    if (!points.empty()) dispatch(kCancelled, points);
}

// The order matters: nodes are collected, touches matched, menus served, then layers, and ended
// touches are forgotten last.
void Director::dispatch(int phase, const std::vector<TouchPoint>& points) {
    RefPtr<Scene> scene = running_;
    const std::vector<RefPtr<Node>> nodes = topmostFirst(scene);
    std::vector<TouchItem> items = touchesOf(phase, points);
    TouchSet unclaimed;
    for (TouchItem& item : items) {
        if (phase == kBegan)
            offerToMenus(item, nodes, unclaimed);
        else
            passToHolder(phase, item, unclaimed);
    }
    // A pause holds back layers only; menus have already had their touches above, so they work
    // while the game is paused.
    if (!paused_) {
        sendToLayers(nodes, phase, unclaimed);
    } else if (phase == kEnded || phase == kCancelled) {
        // Nothing is worked while paused, but a finger lifted now lets go of what it held.
        sendToLayers(nodes, kCancelled, unclaimed);
    }
    if (phase == kEnded || phase == kCancelled) {
        for (const TouchItem& item : items) {
            // Comparing the touch as well as the id spares a new touch that a handler began under
            // the same id.
            auto it = activeTouch(item.touch->getId());
            if (it != touches_.end() && it->touch == item.touch) touches_.erase(it);
        }
    }
}

// Returns touches_.end() for an unknown id. The iterator is good only until touches_ next changes.
std::vector<Director::ActiveTouch>::iterator Director::activeTouch(int id) {
    return std::find_if(touches_.begin(), touches_.end(),
                        [id](const ActiveTouch& t) { return t.touch->getId() == id; });
}

std::vector<Director::TouchItem> Director::touchesOf(int phase,
                                                     const std::vector<TouchPoint>& points) {
    std::vector<TouchItem> items;
    for (const TouchPoint& point : points) {
        const Vec2 p(point.x, point.y);
        if (phase == kBegan) {
            // A finger that never reported its end: that gesture is over.
            if (activeTouch(point.id) != touches_.end()) dispatch(kCancelled, {point});
            RefPtr<Touch> touch = Touch::create(point.id, p);
            // Recorded before any menu is asked, so that offerToMenus finds an entry to write the
            // claim into.
            touches_.push_back(ActiveTouch{touch, nullptr, false});
            items.push_back(TouchItem{touch, nullptr, false});
            continue;
        }
        auto it = activeTouch(point.id);
        // A finger that is not tracked, because it never began here or was already cancelled, is
        // ignored.
        if (it == touches_.end()) continue;
        // A cancelled touch keeps its last known position.
        if (phase == kMoved || phase == kEnded) it->touch->moveTo(p);
        items.push_back(TouchItem{it->touch, it->claimedRef, it->dropped});
    }
    return items;
}

// The topmost menu whose touchBegan returns true holds the touch for the rest of the gesture, and
// the layers do not see it. If none takes it, it joins the unclaimed set.
void Director::offerToMenus(TouchItem& item, const std::vector<RefPtr<Node>>& nodes,
                            TouchSet& unclaimed) {
    Touch* touch = item.touch.get();
    for (const auto& node : nodes) {
        auto* menu = dynamic_cast<Menu*>(node.get());
        if (!menu || !takesTouches(*menu) || !menu->touchBegan(touch)) continue;
        // Looked up only now, since touchBegan runs menu code that may have changed touches_.
        auto it = activeTouch(touch->getId());
        if (it != touches_.end() && it->touch == item.touch) it->claimedRef = menu;
        item.menu = menu;
        return;
    }
    unclaimed.push_back(touch);
}

void Director::passToHolder(int phase, TouchItem& item, TouchSet& unclaimed) {
    // A dropped touch reaches neither menus nor layers until it ends.
    if (item.dropped) return;
    Touch* touch = item.touch.get();
    // The cast is sound because offerToMenus stores nothing but a Menu as holder.
    auto* menu = static_cast<Menu*>(item.menu.get());
    if (!menu) {
        unclaimed.push_back(touch);
        return;
    }
    if (!menu->isRunning()) {
        // Its menu left the scene: it lets go, and the gesture goes nowhere else.
        menu->touchCancelled(touch);
        auto it = activeTouch(touch->getId());
        if (it != touches_.end() && it->touch == item.touch) {
            // The entry stays, marked, instead of being erased or merely losing its menu; with no
            // menu and no mark, the next move would go to the layers.
            it->dropped = true;
            it->claimedRef = nullptr;
        }
        return;
    }
    switch (phase) {
        case kMoved:
            menu->touchMoved(touch);
            break;
        case kEnded:
            menu->touchEnded(touch);
            break;
        default:
            menu->touchCancelled(touch);
            break;
    }
}

}  // namespace engine
