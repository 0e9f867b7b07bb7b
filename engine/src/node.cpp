/*
 * Keeps a tree of nodes and carries placement, opacity, timing and lifecycle through it. Each
 * parent holds references to its children, sorted by z order and then by arrival, while a child
 * points back without owning. Entering and leaving the running tree passes from parent to children
 * and resumes or pauses their callbacks and actions, which the director's scheduler and action
 * manager hold per node. Drawing walks down, combining the parent's transform and opacity with
 * each node's own. Handlers may change the tree during these walks, so children are retained while
 * being visited.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/log.h"

namespace engine {

namespace {

// Shared by all nodes and raised on every add or reorder; it breaks ties in z order, the latest
// being drawn on top.
unsigned long g_nextArrival = 0;
constexpr double kPi = 3.14159265358979323846;

// Children of one node, retained for the length of a walk, so a handler that removes
// nodes while we are visiting never leaves the walk holding freed memory.
std::vector<RefPtr<Node>> snapshot(const std::vector<RefPtr<Node>>& children) {
    return children;
}

// Keeps a removed node alive until the end of the frame: whoever is running code on it
// right now (a handler that removed its own node) finishes on a live object.
void releaseLater(Node* node) {
    node->retain();
    node->autorelease();
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    // A child retained elsewhere outlives its parent and must not keep a pointer to it.
    for (auto& child : children_) child->parent_ = nullptr;
    Director& director = Director::instance();
    director.actionManager().removeAllActionsFromTarget(this);
    director.scheduler().unscheduleAllForTarget(this);
}

Node* Node::create() {
    return createAndInit(new Node());
}

// --- tree -------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    addChild(child, child ? child->zOrder_ : 0);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child == this) return;
    if (child->parent_) {
        log("Node::addChild: the child already has a parent; remove it first");
        return;
    }
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->orderOfArrival_ = ++g_nextArrival;
    children_.emplace_back(child);
    childrenNeedSort_ = true;
    sortChildrenIfNeeded();
    // Entered last, once parent, order and list position are set, so onEnter() can use them.
    if (running_) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanupChild) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    // Can happen inside removeAllChildren(): it empties the list first, so a child still waiting
    // its turn has parent_ set but is not found.
    if (it == children_.end()) return;
    // Detach before telling it, so an onExit that removes nodes again finds it gone.
    releaseLater(child);
    child->parent_ = nullptr;
    children_.erase(it);
    if (child->running_) child->onExit();
    if (cleanupChild) child->cleanup();
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
    removeChild(getChildByTag(tag), cleanupChild);
}

void Node::removeAllChildren(bool cleanupChild) {
    std::vector<RefPtr<Node>> old;
    // Swapped out first, so handlers see an empty list, and a child they add is not removed by
    // this loop.
    old.swap(children_);
    for (auto& child : old) {
        child->parent_ = nullptr;
        if (child->running_) child->onExit();
        if (cleanupChild) child->cleanup();
        releaseLater(child);
    }
}

void Node::removeFromParent(bool cleanupSelf) {
    if (parent_) parent_->removeChild(this, cleanupSelf);
}

Node* Node::getChildByTag(int tag) const {
    // With duplicate tags the first in draw order is returned.
    for (const auto& child : children_)
        if (child->tag_ == tag) return child.get();
    return nullptr;
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    child->zOrder_ = zOrder;
    // A fresh arrival number moves the child on top of its equals even when zOrder is unchanged.
    child->orderOfArrival_ = ++g_nextArrival;
    childrenNeedSort_ = true;
    sortChildrenIfNeeded();
}

void Node::sortChildrenIfNeeded() {
    if (!childrenNeedSort_) return;
    std::stable_sort(children_.begin(), children_.end(),
                     [](const RefPtr<Node>& l, const RefPtr<Node>& r) {
                         if (l->zOrder_ != r->zOrder_) return l->zOrder_ < r->zOrder_;
                         return l->orderOfArrival_ < r->orderOfArrival_;
                     });
    childrenNeedSort_ = false;
}

// --- geometry ---------------------------------------------------------------------------

AffineTransform Node::nodeToParentTransform() const {
    float cosR = 1, sinR = 0;
    if (rotation_ != 0) {
        const double radians = double(rotation_) * kPi / 180.0;
        cosR = float(std::cos(radians));
        sinR = float(std::sin(radians));
    }
    // Clockwise positive with y up: (1,0) turns towards (0,-1).
    AffineTransform t;
    t.a = cosR * scaleX_;
    t.b = -sinR * scaleX_;
    t.c = sinR * scaleY_;
    t.d = cosR * scaleY_;
    const float ax = anchor_.x * contentSize_.width;
    const float ay = anchor_.y * contentSize_.height;
    // Chosen so the anchor point lands on position_. A 100 by 50 node anchored at its middle,
    // scaled by 2 and placed at (200, 100), gives an offset of (100, 50).
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor goes on the left, so a point passes through this node's transform first and
    // the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Rect Node::worldBoundingBox() const {
    return nodeToWorldTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return nodeToWorldTransform().inverted().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// --- time -------------------------------------------------------------------------------

void Node::scheduleUpdate(std::function<void(float)> update) {
    // Passing !running_ starts the callback paused when the node is outside the running tree;
    // onEnter() resumes it.
    Director::instance().scheduler().scheduleUpdate(this, std::move(update), !running_);
}

void Node::unscheduleUpdate() {
    Director::instance().scheduler().unscheduleUpdate(this);
}

void Node::schedule(const std::string& key, std::function<void(float)> callback, float interval) {
    Director::instance().scheduler().schedule(this, key, std::move(callback), interval, !running_);
}

void Node::unschedule(const std::string& key) {
    Director::instance().scheduler().unschedule(this, key);
}

void Node::unscheduleAllCallbacks() {
    Director::instance().scheduler().unscheduleAllForTarget(this);
}

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    Director::instance().actionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    Director::instance().actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Director::instance().actionManager().removeAction(action);
}

std::size_t Node::getNumberOfRunningActions() const {
    return Director::instance().actionManager().numberOfRunningActions(this);
}

// --- lifecycle --------------------------------------------------------------------------

void Node::onEnter() {
    running_ = true;
    Director& director = Director::instance();
    director.scheduler().resumeTarget(this);
    director.actionManager().resumeTarget(this);
    // A handler may remove a later sibling or add and enter a child itself; the test on each
    // snapshot entry skips the removed and the already running.
    for (auto& child : snapshot(children_))
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onExit() {
    Director& director = Director::instance();
    // Paused rather than removed, so a node put back in the tree carries on; cleanup() is what
    // discards them.
    director.scheduler().pauseTarget(this);
    director.actionManager().pauseTarget(this);
    running_ = false;
    for (auto& child : snapshot(children_))
        if (child->parent_ == this && child->running_) child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (auto& child : snapshot(children_)) child->cleanup();
}

// --- drawing ----------------------------------------------------------------------------

namespace {

// One shared stack of retained children for every level of the draw walk, so a frame
// allocates nothing once it has grown to the tree's size.
std::vector<Node*>& drawStack() {
    static std::vector<Node*> stack;
    return stack;
}

// Rounds to nearest: two values of 128 give (16384 + 127) / 255 = 64, and 255 on either side
// leaves the other value unchanged.
std::uint8_t combineOpacity(std::uint8_t parent, std::uint8_t own) {
    return std::uint8_t((unsigned(parent) * own + 127) / 255);
}

}  // namespace

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld,
                 std::uint8_t parentOpacity) {
    if (!visible_) return;
    const AffineTransform toWorld = parentToWorld.concat(nodeToParentTransform());
    const std::uint8_t opacity = combineOpacity(parentOpacity, opacity_);

    std::vector<Node*>& stack = drawStack();
    // Deeper visits push onto the same vector and may reallocate it, so positions are kept as
    // indices, not iterators.
    const std::size_t begin = stack.size();
    for (auto& child : children_) {
        // Holds each child until the walk ends, whatever happens to children_ meanwhile.
        child->retain();
        stack.push_back(child.get());
    }
    const std::size_t end = stack.size();

    std::size_t i = begin;
    // Children below zero are drawn behind this node, the rest in front. This relies on children_
    // being sorted.
    for (; i < end && stack[i]->zOrder_ < 0; ++i) stack[i]->visit(renderer, toWorld, opacity);
    draw(renderer, toWorld, opacity);
    for (; i < end; ++i) stack[i]->visit(renderer, toWorld, opacity);

    for (i = begin; i < end; ++i) stack[i]->release();
    // Cuts the stack back to where the caller left it, keeping its capacity for the next walk.
    stack.resize(begin);
}

void Node::draw(Renderer&, const AffineTransform&, std::uint8_t) {}

}  // namespace engine
