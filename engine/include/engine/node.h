#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Action;
class Renderer;

// A node of the scene tree. Positions are in the parent's coordinate space (design units,
// origin bottom-left, y up). A node's own content space runs from (0,0) to its content
// size; the anchor point (fractions of the content size) is the point placed at `position`,
// and the point that rotation and scale turn around.
class Node : public Ref {
  public:
    static Node* create();
    ~Node() override;

    // --- tree ---------------------------------------------------------------
    // The parent keeps (retains) the child. Children are drawn in ascending z order;
    // children with equal z keep the order in which they were added.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    // Detaches the child at once. With `cleanup`, its actions and schedules (and those of
    // its descendants) are stopped. The child is freed only when the last reference goes,
    // never in the middle of a tree walk that is visiting it.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    // The first child with this tag, or null.
    Node* getChildByTag(int tag) const;
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    Node* getParent() const { return parent_; }
    void reorderChild(Node* child, int zOrder);

    int getZOrder() const { return zOrder_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    static constexpr int kInvalidTag = -1;

    // --- geometry -----------------------------------------------------------
    void setPosition(const Vec2& p) { position_ = p; }
    void setPosition(float x, float y) { position_ = Vec2(x, y); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }

    void setAnchorPoint(const Vec2& a) { anchor_ = a; }
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(const Size& s) { contentSize_ = s; }
    const Size& getContentSize() const { return contentSize_; }

    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    // Uniform scale; meaningful only when scaleX == scaleY.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise positive.
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }

    // Content rectangle transformed into the parent's space (axis-aligned bounds).
    Rect boundingBox() const;
    // Content rectangle transformed into world (scene) space.
    Rect worldBoundingBox() const;
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;

    // --- look -----------------------------------------------------------------
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // True when this node and every ancestor are visible.
    bool isVisibleInTree() const;
    // 0..255. Children are drawn with their opacity multiplied by their parent's.
    virtual void setOpacity(std::uint8_t o) { opacity_ = o; }
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    const Color3B& getColor() const { return color_; }

    // --- time -------------------------------------------------------------------
    // Calls `update` every frame with the frame time while the node is in the running scene
    // and the director is not paused. Replaces an earlier update callback of this node.
    void scheduleUpdate(std::function<void(float)> update);
    void unscheduleUpdate();
    // A named timer: `callback` runs every `interval` seconds (0 = every frame). Replaces a
    // timer of the same key.
    void schedule(const std::string& key, std::function<void(float)> callback, float interval = 0);
    void unschedule(const std::string& key);
    // Removes the update callback and every timer of this node.
    void unscheduleAllCallbacks();

    // The node keeps the action; it starts at once if the node is running, else on enter.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    std::size_t getNumberOfRunningActions() const;

    // --- lifecycle ---------------------------------------------------------------
    // Called when the node (with its subtree) joins / leaves the running scene.
    // Schedules and actions of a node outside the running scene wait until it enters.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops actions and schedules of this node and its subtree.
    void cleanup();

    // --- drawing ----------------------------------------------------------------------
    // Walks this subtree in draw order, emitting quads. `parentOpacity` is 0..255.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld,
               std::uint8_t parentOpacity);
    // Emits this node's own quads (none for a plain node).
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t opacity);

  protected:
    Node();
    virtual bool init() { return true; }
    // Helper for create(): runs init() and autoreleases, or deletes and returns null.
    template <typename T>
    static T* createAndInit(T* object) {
        // Through Node: a subclass's init() is protected in that subclass.
        if (static_cast<Node*>(object)->init()) {
            object->autorelease();
            return object;
        }
        delete object;
        return nullptr;
    }

  private:
    void sortChildrenIfNeeded();

    std::vector<RefPtr<Node>> children_;
    Node* parent_ = nullptr;
    int zOrder_ = 0;
    int tag_ = kInvalidTag;
    unsigned long orderOfArrival_ = 0;
    bool childrenNeedSort_ = false;

    Vec2 position_;
    Vec2 anchor_{0.5f, 0.5f};
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    bool running_ = false;
};

}  // namespace engine
