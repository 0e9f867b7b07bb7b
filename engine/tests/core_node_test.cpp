/*
 * Exercises the node tree: child order, coordinate conversion, drawing, entering and leaving a
 * scene, and reference counting. Drawing cases run a frame against a recording renderer and read
 * back its quads, whose red channel identifies the node that drew them. Lifecycle cases use
 * counters filled in by spy nodes, and run frames so that schedules tick and released objects are
 * freed. Nodes kept outside a scene are held in a RefPtr, because a parent or such a pointer has
 * to own them.
 */
#include <string>
#include <vector>

#include "core_support.h"
#include "engine/actions.h"
#include "engine/backend/null_renderer.h"
#include "engine/renderer.h"

namespace core {
namespace {

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

using NodeTest = CoreTest;

// Lists the tags in stored child order, so a case can compare a whole ordering at once.
std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const auto& child : parent->getChildren()) tags.push_back(child->getTag());
    return tags;
}

TEST_F(NodeTest, ChildrenKeepAscendingZWithTiesInOrderOfArrival) {
    engine::RefPtr<Node> parent(Node::create());
    // The loop index becomes the tag, so tags record arrival. The z values give -1 to tags 2 and
    // 5, 0 to tags 1 and 3, and 2 to tags 0 and 4, which is the expected list read in order.
    const int zs[] = {2, 0, -1, 0, 2, -1};
    for (int i = 0; i < 6; ++i) parent->addChild(Node::create(), zs[i], i);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 5, 1, 3, 0, 4}));

    parent->reorderChild(parent->getChildByTag(1), 0);  // a reorder arrives anew
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 5, 3, 1, 0, 4}));
    parent->reorderChild(parent->getChildByTag(4), -5);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{4, 2, 5, 3, 1, 0}));
}

// --- transforms ---------------------------------------------------------------------------

struct BoxCase {
    const char* name;
    Vec2 position, anchor;
    float scaleX, scaleY, rotation;
    Rect expected;  // of a 100 x 50 content rectangle, in the parent's space
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

// Scaling about the centre turns 100 x 50 into 200 x 25 around (200, 100), hence the origin (100,
// 87.5). For the eighth turn the corner (100, 0) goes to about (70.7, -70.7) and (0, 50) to (35.4,
// 35.4), so the upright box around the result spans 106.066 both ways. A negative scale still
// yields a positive size.
const BoxCase kBoxes[] = {
    {"Centred", {200, 100}, {0.5f, 0.5f}, 1, 1, 0, {150, 75, 100, 50}},
    {"LowerLeftAnchor", {200, 100}, {0, 0}, 1, 1, 0, {200, 100, 100, 50}},
    {"Scaled", {200, 100}, {0.5f, 0.5f}, 2, 0.5f, 0, {100, 87.5f, 200, 25}},
    {"Mirrored", {200, 100}, {0.5f, 0.5f}, -1, 1, 0, {150, 75, 100, 50}},
    {"QuarterTurnAboutCentre", {200, 100}, {0.5f, 0.5f}, 1, 1, 90, {175, 50, 50, 100}},
    // Clockwise: the right edge swings down below the anchor.
    {"QuarterTurnIsClockwise", {0, 0}, {0, 0}, 1, 1, 90, {0, -100, 50, 100}},
    {"AnticlockwiseQuarterTurn", {0, 0}, {0, 0}, 1, 1, -90, {-50, 0, 50, 100}},
    {"EighthTurn", {0, 0}, {0, 0}, 1, 1, 45, {0, -70.7107f, 106.066f, 106.066f}},
};

class BoundingBoxTest : public CoreTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoundingBoxTest, IsTheContentRectangleInTheParentsSpace) {
    const BoxCase& c = GetParam();
    engine::RefPtr<Node> node(box(100, 50, c.position));
    node->setAnchorPoint(c.anchor);
    node->setScaleX(c.scaleX);
    node->setScaleY(c.scaleY);
    node->setRotation(c.rotation);
    const Rect r = node->boundingBox();
    // Rotation goes through sines and cosines in floating point, so a small tolerance is needed.
    EXPECT_NEAR(r.origin.x, c.expected.origin.x, 1e-3);
    EXPECT_NEAR(r.origin.y, c.expected.origin.y, 1e-3);
    EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-3);
    EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Node, BoundingBoxTest, ::testing::ValuesIn(kBoxes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTest, ConvertsThroughTheWholeParentChain) {
    // Anchors are set to the corner along the chain so that each node's position is also its local
    // origin, which keeps the arithmetic simple.
    engine::RefPtr<Node> root(box(0, 0, Vec2(100, 100)));
    root->setAnchorPoint(Vec2(0, 0));
    root->setScale(2);
    Node* middle = box(0, 0, Vec2(10, 10));
    middle->setAnchorPoint(Vec2(0, 0));
    middle->setRotation(90);
    root->addChild(middle);
    Node* leaf = box(10, 10, Vec2(5, 0));
    leaf->setAnchorPoint(Vec2(0, 0));
    middle->addChild(leaf);

    // leaf (0,0) -> middle (5,0) -> turned clockwise (0,-5) -> root (10,5) -> world (120,110)
    const Vec2 world = leaf->convertToWorldSpace(Vec2(0, 0));
    EXPECT_NEAR(world.x, 120, 1e-3);
    EXPECT_NEAR(world.y, 110, 1e-3);
    // The inverse has to undo the offset, turn and scale of each ancestor in reverse order.
    const Vec2 back = leaf->convertToNodeSpace(Vec2(120, 110));
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
    // The 10 x 10 leaf doubles to 20 x 20. Its origin lands at (120, 110), and the clockwise turn
    // makes it hang below that point, so y runs from 90 to 110.
    const Rect r = leaf->worldBoundingBox();
    EXPECT_NEAR(r.origin.x, 120, 1e-3);
    EXPECT_NEAR(r.origin.y, 90, 1e-3);
    EXPECT_NEAR(r.size.width, 20, 1e-3);
    EXPECT_NEAR(r.size.height, 20, 1e-3);
}

TEST_F(NodeTest, VisibleInTreeNeedsEveryAncestorVisible) {
    engine::RefPtr<Node> root(Node::create());
    Node* child = Node::create();
    root->addChild(child);
    EXPECT_TRUE(child->isVisibleInTree());
    root->setVisible(false);
    EXPECT_FALSE(child->isVisibleInTree());
    // The node's own flag is untouched; only the answer that takes ancestors into account changes.
    EXPECT_TRUE(child->isVisible());
}

// --- drawing ------------------------------------------------------------------------------

// A node that draws one quad whose red channel names it.
class Marker : public Node {
  public:
    // The id travels in a colour channel, so it must fit in 0 to 255. The texture may be any
    // address: the marker passes it on without reading through it.
    static Marker* create(std::uint8_t id, const void* texture = nullptr) {
        Marker* m = createAndInit(new Marker());
        m->id_ = id;
        m->texture_ = static_cast<const engine::Texture*>(texture);
        return m;
    }
    // Runs after the quad is submitted, letting a case change the tree in the middle of a draw.
    std::function<void()> onDraw;
    void draw(engine::Renderer& renderer, const engine::AffineTransform& toWorld,
              std::uint8_t opacity) override {
        engine::Quad quad{};
        quad.texture = texture_;
        // Corner 0 carries the node's origin in world space, enough to check positions; the other
        // corners stay zero.
        const Vec2 origin = toWorld.apply(Vec2(0, 0));
        quad.corners[0] = engine::Vertex{origin.x, origin.y, 0, 0};
        // Uses the opacity handed in by the traversal, not the node's own, so a recorded quad
        // shows the combined value.
        quad.color = engine::Color4B(id_, 0, 0, opacity);
        renderer.drawQuad(quad);
        if (onDraw) onDraw();
    }

  private:
    std::uint8_t id_ = 0;
    const engine::Texture* texture_ = nullptr;
};

class DrawTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The director receives only an address; the renderer itself belongs to the fixture.
        director().setRenderer(&renderer_);
        scene_ = startEmptyScene();
    }
    std::vector<int> drawn() const {
        std::vector<int> ids;
        for (const auto& q : renderer_.lastFrameQuads()) ids.push_back(q.color.r);
        return ids;
    }
    engine::NullRenderer renderer_;
    engine::Scene* scene_ = nullptr;
};

// By z the children are 5 (-2), 3 (-1), 4 (0) and 2 (1), with the parent drawn between the
// negative ones and the rest. Hiding 6 also suppresses its child 7, whose own flag is still
// visible.
TEST_F(DrawTest, DrawsNegativeZChildrenThenSelfThenTheRest) {
    Marker* parent = Marker::create(1);
    scene_->addChild(parent);
    parent->addChild(Marker::create(2), 1);
    parent->addChild(Marker::create(3), -1);
    parent->addChild(Marker::create(4), 0);
    parent->addChild(Marker::create(5), -2);
    Marker* hidden = Marker::create(6);
    hidden->addChild(Marker::create(7));
    hidden->setVisible(false);
    parent->addChild(hidden, 0);
    frame();
    EXPECT_EQ(drawn(), (std::vector<int>{5, 3, 1, 4, 2}));
}

TEST_F(DrawTest, OpacityAndTransformsCascadeToChildren) {
    Marker* parent = Marker::create(1);
    parent->setOpacity(128);
    parent->setPosition(100, 50);
    Marker* child = Marker::create(2);
    child->setOpacity(128);
    child->setPosition(10, 10);
    parent->addChild(child);
    scene_->addChild(parent);
    frame();
    const auto& quads = renderer_.lastFrameQuads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].color.a, 128);
    // The two opacities multiply: 128 * 128 / 255 is about 64.25, stored as 64.
    EXPECT_EQ(quads[1].color.a, 64);
    EXPECT_EQ(quads[1].corners[0].x, 110);
    EXPECT_EQ(quads[1].corners[0].y, 60);
}

TEST_F(DrawTest, CountsTextureChangesInDrawOrder) {
    // Two chars serve only as two distinct addresses to stand for textures.
    const char textures[2] = {};
    const char* pattern[] = {&textures[0], &textures[0], &textures[1], &textures[0]};
    for (const char* t : pattern) scene_->addChild(Marker::create(1, t));
    frame();
    EXPECT_EQ(renderer_.lastFrameQuads().size(), 4u);
    // The sequence A, A, B, A needs three batches: the repeated A joins the first, but the last A
    // cannot, because merging it would break draw order.
    EXPECT_EQ(renderer_.lastFrameBatches(), 3u);
}

TEST_F(DrawTest, NodeRemovingItselfAndASiblingWhileDrawnIsNotTouchedAfterwards) {
    Lifecycle& seen = track();
    Marker* first = Marker::create(1);
    Node* second = SpyNode::create(&seen);
    second->addChild(Marker::create(2));
    scene_->addChild(first);
    scene_->addChild(second);
    // The sibling goes while it is still waiting to be drawn, then the node whose draw is in
    // progress. This lambda is stored inside that node, so the node has to outlive the call.
    first->onDraw = [first, second] {
        second->removeFromParent();
        first->removeFromParent();
    };
    frame();
    EXPECT_EQ(seen.destroyed, 1);
    frame();
    EXPECT_TRUE(drawn().empty());
}

// --- lifecycle ----------------------------------------------------------------------------

TEST_F(NodeTest, SubtreeEntersAndLeavesWithItsParent) {
    engine::Scene* scene = startEmptyScene();
    Lifecycle &top = track(), &leaf = track();
    // This reference keeps the subtree alive after removal so that its state can still be read.
    engine::RefPtr<Node> subtree(SpyNode::create(&top));
    subtree->addChild(SpyNode::create(&leaf));
    // Joining a parent that is not running does not enter the child; that waits until the whole
    // subtree reaches a running scene.
    EXPECT_EQ(leaf.enters, 0);

    scene->addChild(subtree);
    EXPECT_EQ(top.enters, 1);
    EXPECT_EQ(leaf.enters, 1);
    EXPECT_TRUE(subtree->getChildren()[0]->isRunning());

    scene->removeChild(subtree);
    EXPECT_EQ(top.exits, 1);
    EXPECT_EQ(leaf.exits, 1);
    EXPECT_FALSE(subtree->isRunning());
    EXPECT_EQ(subtree->getParent(), nullptr);
}

TEST_F(NodeTest, RemovingWithCleanupStopsTheSubtreesSchedulesAndWithoutItOnlyPausesThem) {
    engine::Scene* scene = startEmptyScene();
    for (bool cleanup : {true, false}) {
        engine::RefPtr<Node> parent(Node::create());
        Node* child = Node::create();
        parent->addChild(child);
        int ticks = 0;
        // The update and the named timer each tick once per frame, so one frame adds 2. After
        // re-adding, the count stays at 2 if cleanup removed them, or reaches 4 if they were
        // paused and resumed.
        child->scheduleUpdate([&](float) { ++ticks; });
        child->schedule("timer", [&](float) { ++ticks; });
        scene->addChild(parent);
        frame();
        EXPECT_EQ(ticks, 2);
        scene->removeChild(parent, cleanup);
        frame();
        EXPECT_EQ(ticks, 2);
        scene->addChild(parent);
        frame();
        EXPECT_EQ(ticks, cleanup ? 2 : 4) << "cleanup " << cleanup;
        EXPECT_EQ(director().scheduler().hasUpdate(child), !cleanup);
        // The callbacks refer to the counter local to this pass, so the parent must leave the
        // scene before the pass ends.
        scene->removeChild(parent);
    }
}

TEST_F(NodeTest, FreedNodeTakesItsWaitingSchedulesAndActionsWithIt) {
    engine::Scene* scene = startEmptyScene();
    Lifecycle& seen = track();
    int ticks = 0;
    Node* node = SpyNode::create(&seen);
    scene->addChild(node);
    node->scheduleUpdate([&](float) { ++ticks; });
    // The long duration ensures the action is still unfinished when the node goes.
    node->runAction(engine::MoveBy::create(100, Vec2(1, 0)));
    scene->removeChild(node, false);  // paused, not stopped
    const Node* gone = node;
    frame();
    EXPECT_EQ(seen.destroyed, 1);
    // Only the address is compared: nothing may still be filed under it.
    EXPECT_FALSE(director().scheduler().hasUpdate(gone));
    EXPECT_EQ(director().actionManager().numberOfRunningActions(gone), 0u);
    // Extra frames would run a leftover callback if one were still registered.
    frames(3);
    EXPECT_EQ(ticks, 0);
}

// --- ownership ----------------------------------------------------------------------------

// Autoreleases a fresh node from its destructor.
class Chain : public engine::Ref {
  public:
    // The count is how many successors follow: 2 creates 1, 1 creates 0, and 0 ends the chain.
    explicit Chain(int links) : links_(links) {}
    ~Chain() override {
        if (links_ > 0) (new Chain(links_ - 1))->autorelease();
    }

  private:
    int links_;
};

TEST_F(NodeTest, ObjectsAutoreleasedDuringADrainWaitForTheNextOne) {
    // A baseline, since other objects may be alive already; the checks count only the change.
    const std::size_t before = engine::Ref::liveObjects();
    (new Chain(2))->autorelease();
    EXPECT_EQ(engine::Ref::liveObjects(), before + 1);
    // This drain destroys link 2, whose destructor adds link 1 to the pool, so the live count
    // stays at one above the baseline. The next two drains free links 1 and 0. A drain that looped
    // until the pool was empty would fail the check after the first.
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(engine::Ref::liveObjects(), before + 1);  // its successor
    EXPECT_EQ(engine::AutoreleasePool::instance().size(), 1u);
    engine::AutoreleasePool::instance().drain();
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(engine::Ref::liveObjects(), before);
}

TEST_F(NodeTest, RefPtrHoldsOneReferenceWhileItLives) {
    Node* node = Node::create();
    EXPECT_EQ(node->referenceCount(), 1u);
    {
        engine::RefPtr<Node> a(node);
        engine::RefPtr<Node> b = a;
        // One reference comes from creation and one from each RefPtr. Moving b into c transfers
        // its share, so the count stays at 3; clearing a leaves 2, and the end of the scope drops
        // c.
        EXPECT_EQ(node->referenceCount(), 3u);
        engine::RefPtr<Node> c = std::move(b);
        EXPECT_EQ(node->referenceCount(), 3u);
        a = nullptr;
        EXPECT_EQ(node->referenceCount(), 2u);
    }
    EXPECT_EQ(node->referenceCount(), 1u);
}

}  // namespace
}  // namespace core
