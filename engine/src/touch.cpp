/*
 * Turns touch points in view pixels into calls on menus and layers. The director's entry points
 * all funnel into dispatch, which first brings its list of active touches up to date and then
 * delivers. A new touch is offered to menus from the topmost down, and the one that takes it also
 * receives its later phases; touches without a menu go to the layers together as one set. Ended
 * and cancelled touches leave the list only after the handlers have run, and since handlers may
 * change the tree or the list, delivery works on retained copies.
 */
#include "engine/touch.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/scene.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& viewPoint) {
    auto* touch = new Touch(id, viewPoint);
    touch->autorelease();
    return touch;
}

// The touch keeps view pixels and converts on each call, so the answer follows the director's
// current fit.
Vec2 Touch::getLocation() const {
    return Director::instance().convertToGL(point_);
}

Vec2 Touch::getPreviousLocation() const {
    return Director::instance().convertToGL(previous_);
}

// --- dispatch ---------------------------------------------------------------------------

namespace {

enum Phase { kBegan, kMoved, kEnded, kCancelled };

// Every node of the tree, topmost (last drawn) first, retained for the whole dispatch so
// a handler that removes nodes or replaces the scene cannot free what we still visit.
void collectDrawOrder(Node* node, std::vector<RefPtr<Node>>& out) {
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // Relies on children being sorted by z: the loop stops at the first one that is not negative.
    // Children at -1, 0 and 2 give child -1, the node, child 0, child 2, which topmostFirst then
    // reverses.
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i)
        collectDrawOrder(children[i], out);
    out.emplace_back(node);
    for (; i < children.size(); ++i) collectDrawOrder(children[i], out);
}

std::vector<RefPtr<Node>> topmostFirst(Scene* scene) {
    std::vector<RefPtr<Node>> nodes;
    if (scene) collectDrawOrder(scene, nodes);
    std::reverse(nodes.begin(), nodes.end());
    return nodes;
}

// Asked only when a touch begins. A menu switched off in mid-gesture still gets the rest of a
// touch it holds, as long as it is running.
bool takesTouches(const Menu& menu) {
    return menu.isRunning() && menu.isEnabled() && menu.isVisibleInTree();
}

// No layer consumes the set: each one that is running and enabled gets the same touches.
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

void Director::cancelAllTouches() {
    std::vector<TouchPoint> points;
    // The points are copied out first because dispatch erases from touches_ while it works.
    for (const ActiveTouch& active : touches_) {
        const Vec2 p = active.touch->getLocationInView();
        points.push_back(TouchPoint{active.touch->getId(), p.x, p.y});
    }
    if (!points.empty()) dispatch(kCancelled, points);
}

void Director::dispatch(int phase, const std::vector<TouchPoint>& points) {
    auto findActive = [this](int id) {
        return std::find_if(touches_.begin(), touches_.end(),
                            [id](const ActiveTouch& t) { return t.touch->getId() == id; });
    };
    // Keeps the scene alive even if a handler replaces it.
    RefPtr<Scene> scene = running_;
    const std::vector<RefPtr<Node>> nodes = topmostFirst(scene);

    // The touches of this event, each with the menu that holds it (if any).
    struct Item {
        RefPtr<Touch> touch;
        RefPtr<Node> menu;
        bool dropped;
    };
    std::vector<Item> items;
    for (const TouchPoint& point : points) {
        const Vec2 p(point.x, point.y);
        if (phase == kBegan) {
            // A finger that never reported its end: that gesture is over.
            if (findActive(point.id) != touches_.end()) dispatch(kCancelled, {point});
            RefPtr<Touch> touch = Touch::create(point.id, p);
            touches_.push_back(ActiveTouch{touch, nullptr, false});
            items.push_back(Item{touch, nullptr, false});
            continue;
        }
        auto it = findActive(point.id);
        // An id without an active touch is skipped, such as a move that arrives after its touch
        // was cancelled.
        if (it == touches_.end()) continue;
        // A cancelled touch keeps its last position; the point passed in is ignored.
        if (phase == kMoved || phase == kEnded) it->touch->moveTo(p);
        items.push_back(Item{it->touch, it->claimedRef, it->dropped});
    }

    TouchSet unclaimed;
    for (Item& item : items) {
        Touch* touch = item.touch.get();
        if (phase == kBegan) {
            for (const auto& node : nodes) {
                auto* menu = dynamic_cast<Menu*>(node.get());
                if (!menu || !takesTouches(*menu) || !menu->touchBegan(touch)) continue;
                // Looked up afresh, since the menu's handler may have changed touches_. The
                // pointer is compared too, because the id may by now belong to a newer touch.
                auto it = findActive(touch->getId());
                if (it != touches_.end() && it->touch == item.touch) it->claimedRef = menu;
                item.menu = menu;
                break;
            }
            if (!item.menu) unclaimed.push_back(touch);
            continue;
        }
        if (item.dropped) continue;
        // The cast holds because dispatch stores nothing but a Menu as the claimant.
        auto* menu = static_cast<Menu*>(item.menu.get());
        if (!menu) {
            unclaimed.push_back(touch);
            continue;
        }
        if (!menu->isRunning()) {
            // Its menu left the scene: it lets go, and the gesture goes nowhere else.
            menu->touchCancelled(touch);
            auto it = findActive(touch->getId());
            if (it != touches_.end() && it->touch == item.touch) {
                // Without this flag the touch, having no claimant now, would pass for an unclaimed
                // one at its next event and reach the layers.
                it->dropped = true;
                it->claimedRef = nullptr;
            }
            continue;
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
    // Pausing affects the layers only; menus were served above, so a pause menu stays usable.
    if (!paused_) {
        sendToLayers(nodes, phase, unclaimed);
    } else if (phase == kEnded || phase == kCancelled) {
        // Nothing is worked while paused, but a finger lifted now lets go of what it held.
        sendToLayers(nodes, kCancelled, unclaimed);
    }

    if (phase == kEnded || phase == kCancelled) {
        for (const Item& item : items) {
            // Matched by pointer as well as id, so a touch begun by a handler under the same id is
            // not erased.
            auto it = findActive(item.touch->getId());
            if (it != touches_.end() && it->touch == item.touch) touches_.erase(it);
        }
    }
}

}  // namespace engine
