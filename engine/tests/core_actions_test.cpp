/*
 * Checks timed, instant and composed actions by driving the director with chosen frame lengths and
 * reading the node afterwards. Table-driven cases cover end values and easing curves, and repeated
 * frame patterns show that sequences and spawns keep their timing however time is cut up. The
 * remaining tests cover when start values are taken, how actions wait, pause and stop, and who
 * keeps a node alive when a call-back removes it. Actions advance only inside a frame, so each
 * test sets up its nodes, runs frames and then looks.
 */
#include <cmath>
#include <string>
#include <vector>

#include "core_support.h"
#include "engine/actions.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"

namespace core {
namespace {

using engine::Action;
using engine::Node;
using engine::Vec2;

class ActionsTest : public RunningSceneTest {};

// --- every timed action lands on its end value, and passes its midpoint on the curve -------

struct TweenCase {
    const char* name;
    // Sets the start value before the action is run, because the action reads it from the node.
    std::function<void(Node*)> prepare;
    std::function<Action*()> make;  // always lasting 2 s
    // Returns a pair so that one comparison serves every property; a single number goes in x and
    // leaves y at 0.
    std::function<Vec2(const Node*)> probe;
    // The expected values 1 s into the action and after its end.
    Vec2 middle, end;
};

Vec2 position(const Node* n) {
    return n->getPosition();
}
Vec2 scale(const Node* n) {
    return Vec2(n->getScaleX(), n->getScaleY());
}
Vec2 opacity(const Node* n) {
    return Vec2(n->getOpacity(), 0);
}
Vec2 rotation(const Node* n) {
    return Vec2(n->getRotation(), 0);
}
// Runs in a straight line from 0 to 100, so x reads directly as a percentage of eased progress.
engine::MoveTo* moveAcross() {
    return engine::MoveTo::create(2, Vec2(100, 0));
}

// The middles follow from half time. Fading between 0 and 255 gives 127.5, which is expected to
// round to 128. At rate 2, easing in gives 0.5 squared, so x is 25, and easing out gives the
// square root of 0.5, so x is 70.71.
const TweenCase kTweens[] = {
    // Values for which from + (to - from) * 1 misses `to` in float arithmetic.
    {"MoveTo",
     [](Node* n) { n->setPosition(10.3f, 3.3f); },
     [] { return engine::MoveTo::create(2, Vec2(0.7f, -0.1f)); },
     position,
     {5.5f, 1.6f},
     {0.7f, -0.1f}},
    {"MoveBy",
     [](Node* n) { n->setPosition(1, 1); },
     [] { return engine::MoveBy::create(2, Vec2(10, -4)); },
     position,
     {6, -1},
     {11, -3}},
    {"ScaleTo",
     [](Node* n) { n->setScale(1); },
     [] { return engine::ScaleTo::create(2, 0.1f); },
     scale,
     {0.55f, 0.55f},
     {0.1f, 0.1f}},
    {"ScaleToXY",
     [](Node* n) { n->setScale(1); },
     [] { return engine::ScaleTo::create(2, 0.5f, 4); },
     scale,
     {0.75f, 2.5f},
     {0.5f, 4}},
    {"FadeTo",
     [](Node* n) { n->setOpacity(255); },
     [] { return engine::FadeTo::create(2, 55); },
     opacity,
     {155, 0},
     {55, 0}},
    {"FadeOut",
     [](Node* n) { n->setOpacity(255); },
     [] { return engine::FadeOut::create(2); },
     opacity,
     {128, 0},
     {0, 0}},
    {"FadeIn",
     [](Node* n) { n->setOpacity(0); },
     [] { return engine::FadeIn::create(2); },
     opacity,
     {128, 0},
     {255, 0}},
    {"RotateBy",
     [](Node* n) { n->setRotation(30.3f); },
     [] { return engine::RotateBy::create(2, 89.9f); },
     rotation,
     {75.25f, 0},
     {30.3f + 89.9f, 0}},
    {"EaseIn",
     [](Node*) {},
     [] { return engine::EaseIn::create(moveAcross(), 2); },
     position,
     {25, 0},
     {100, 0}},
    {"EaseOut",
     [](Node*) {},
     [] { return engine::EaseOut::create(moveAcross(), 2); },
     position,
     {70.710678f, 0},
     {100, 0}},
    {"EaseInOverASequence",
     [](Node*) {},
     [] {
         // Easing bends the time of the whole sequence, not of each part. Halfway, the eased
         // progress is 0.25, which is 0.5 s into the 2 s sequence, so the first move is half done
         // at x = 25.
         return engine::EaseIn::create(
             engine::Sequence::create(
                 {engine::MoveTo::create(1, Vec2(50, 0)), engine::MoveTo::create(1, Vec2(100, 0))}),
             2);
     },
     position,
     {25, 0},
     {100, 0}},
    {"EaseBounceOut",
     [](Node*) {},
     [] { return engine::EaseBounceOut::create(moveAcross()); },
     position,
     {76.5625f, 0},
     {100, 0}},
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const TweenCase& c, std::ostream* os) {
    *os << c.name;
}

class TweenTest : public ActionsTest, public ::testing::WithParamInterface<TweenCase> {};

TEST_P(TweenTest, PassesItsMidpointAndLandsExactlyOnItsEnd) {
    const TweenCase& c = GetParam();
    Node* node = runningNode();
    c.prepare(node);
    node->runAction(c.make());

    // Two unequal frames add up to 1 s, half of the 2 s action, so the midpoint must not depend on
    // a single step.
    frame(0.4f);
    frame(0.6f);
    EXPECT_NEAR(c.probe(node).x, c.middle.x, 1e-3);
    EXPECT_NEAR(c.probe(node).y, c.middle.y, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    frame(1.3f);  // overshoots the end
    // Compared exactly, unlike the midpoint: the end has to be the target itself and not an
    // interpolation that comes close to it. The action must also be gone within the same frame.
    EXPECT_EQ(c.probe(node).x, c.end.x);
    EXPECT_EQ(c.probe(node).y, c.end.y);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The case name becomes part of the test name, so it has to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Actions, TweenTest, ::testing::ValuesIn(kTweens),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BounceCurve, FollowsItsFourArcsAndIsPinnedAtTheEnds) {
    // The inner points take one sample from each arc. At 0.2 the first arc gives 7.5625 * 0.04 =
    // 0.3025; at 0.5 the second gives 0.75 + 0.015625.
    const std::pair<float, float> points[] = {{0, 0},        {0.2f, 0.3025f},    {0.5f, 0.765625f},
                                              {0.8f, 0.94f}, {0.95f, 0.984531f}, {1, 1}};
    for (const auto& [t, expected] : points)
        EXPECT_NEAR(engine::EaseBounceOut::curve(t), expected, 1e-5) << "t = " << t;
    // Repeated without a tolerance, since a curve ending just short of 1 would leave an eased
    // action off its target.
    EXPECT_EQ(engine::EaseBounceOut::curve(1), 1.0f);
}

// --- sequences and spawns under uneven frames ------------------------------------------------

// Frame lengths repeated until enough time has passed; none of their running sums lands
// exactly on a whole second, so "the first frame at or after t" is unambiguous.
const std::vector<float> kPatterns[] = {
    {kFrame}, {0.01f, 0.05f, 0.016f}, {0.3f, 0.011f, 0.23f}, {0.7f}, {2.7f}};

// Runs each test body once per frame pattern. The expectations are stated as times rather than
// frame numbers, so they hold for all patterns.
class UnevenFramesTest : public ActionsTest,
                         public ::testing::WithParamInterface<std::vector<float>> {
  protected:
    // The accumulated time of the frame in which a call-back ran, and the one before it.
    struct Call {
        int count = 0;
        // Starting at -1 makes the lower bounds on the time fail if the call-back never ran.
        double at = -1, before = -1;
    };
    // The call-back runs inside frame(), so lastDt_ must be set before that call. The time already
    // includes the current frame, and taking lastDt_ off gives the time of the frame before.
    std::function<void()> recorder(Call* call) {
        return [this, call] {
            ++call->count;
            call->at = director().simulatedTime();
            call->before = call->at - lastDt_;
        };
    }
    // Members rather than locals, because the call-backs keep pointers to them.
    Call first_, second_;
    float lastDt_ = 0;
};

TEST_P(UnevenFramesTest, SequenceCallsBackOnceAtTheFirstFrameReachingEachDelay) {
    Node* node = runningNode();
    node->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1), engine::CallFunc::create(recorder(&first_)),
         engine::DelayTime::create(1), engine::CallFunc::create(recorder(&second_))}));
    const auto& pattern = GetParam();
    // Runs on past the 2 s the sequence lasts, so a call-back fired twice would show in the
    // counts.
    for (std::size_t i = 0; director().simulatedTime() < 3; ++i) {
        lastDt_ = pattern[i % pattern.size()];
        frame(lastDt_);
    }
    EXPECT_EQ(first_.count, 1);
    EXPECT_EQ(second_.count, 1);
    EXPECT_GE(first_.at, 1.0);
    EXPECT_LT(first_.before, 1.0);
    EXPECT_GE(second_.at, 2.0);
    EXPECT_LT(second_.before, 2.0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_P(UnevenFramesTest, SequenceOfMovesLandsOnEachEndAndCarriesLeftoverTime) {
    Node* node = runningNode();
    // The second move changes only y, at 100 units a second, so y shows how far it has come. With
    // frames of 0.7 s, y is 20 at 0.7 and 90 at 1.4.
    node->runAction(engine::Sequence::create({engine::MoveTo::create(0.5f, Vec2(50, 0)),
                                              engine::MoveTo::create(1.5f, Vec2(50, 150)),
                                              engine::CallFunc::create(recorder(&first_))}));
    const auto& pattern = GetParam();
    // Stops at the first call-back, so the final checks see the very frame in which the moves
    // ended.
    for (std::size_t i = 0; first_.count == 0; ++i) {
        lastDt_ = pattern[i % pattern.size()];
        frame(lastDt_);
        const double t = director().simulatedTime();
        // While the second move runs, its progress is the time past 0.5 s: nothing is lost
        // at the hand-over, whatever the frame that straddled it.
        if (t > 0.5 && t < 2) {
            EXPECT_NEAR(node->getPositionY(), (t - 0.5) / 1.5 * 150, 1e-3);
        }
    }
    EXPECT_EQ(node->getPosition(), Vec2(50, 150));
    EXPECT_GE(first_.at, 2.0);
    EXPECT_LT(first_.before, 2.0);
}

TEST_P(UnevenFramesTest, SpawnRunsPartsTogetherAndEndsWithTheLongest) {
    Node* node = runningNode();
    // The fade is the longest part at 2 s, so the call-back after the spawn marks when the spawn
    // as a whole ended.
    node->runAction(engine::Sequence::create(
        {engine::Spawn::create(
             {engine::MoveTo::create(1, Vec2(100, 0)), engine::FadeTo::create(2, 0),
              engine::Sequence::create(
                  {engine::DelayTime::create(0.5f), engine::CallFunc::create(recorder(&first_))})}),
         engine::CallFunc::create(recorder(&second_))}));
    const auto& pattern = GetParam();
    for (std::size_t i = 0; director().simulatedTime() < 3; ++i) {
        lastDt_ = pattern[i % pattern.size()];
        frame(lastDt_);
        // The move is over after 1 s but the spawn goes on; a finished part must neither drift nor
        // be applied again from a wrong start.
        if (director().simulatedTime() >= 1) {
            EXPECT_EQ(node->getPosition(), Vec2(100, 0));
        }
    }
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(first_.count, 1);
    EXPECT_GE(first_.at, 0.5);
    EXPECT_LT(first_.before, 0.5);
    EXPECT_EQ(second_.count, 1);
    EXPECT_GE(second_.at, 2.0);
    EXPECT_LT(second_.before, 2.0);
}

INSTANTIATE_TEST_SUITE_P(Actions, UnevenFramesTest, ::testing::ValuesIn(kPatterns));

TEST_F(ActionsTest, InstantCallAtTheStartOfASequenceFiresOnTheFirstStep) {
    int calls = 0;
    Node* node = runningNode();
    node->runAction(engine::Sequence::create(
        {engine::CallFunc::create([&] { ++calls; }), engine::DelayTime::create(1)}));
    // Running an action does not step it: even an instant call waits for the next frame.
    EXPECT_EQ(calls, 0);
    frame(0.001f);
    EXPECT_EQ(calls, 1);
    frames(100);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionsTest, ZeroDurationCompletesInItsFirstStep) {
    Node* node = runningNode();
    node->runAction(engine::MoveTo::create(0, Vec2(5, 6)));
    // A step of no time on an action of no length: progress cannot come from dividing elapsed time
    // by duration, yet the action must finish at its target.
    frame(0);
    EXPECT_EQ(node->getPosition(), Vec2(5, 6));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Total time is 1.9 s at the first check, which is 0.9 s into the move, so x is 50 + 9. At 2.5 s
// the move has ended at 60 and the scaling is half done, having started from the 4 set just
// before.
TEST_F(ActionsTest, StartValuesAreTakenWhenTheActionIsReached) {
    Node* node = runningNode();
    node->runAction(engine::Sequence::create({engine::DelayTime::create(1),
                                              engine::MoveBy::create(1, Vec2(10, 0)),
                                              engine::ScaleTo::create(1, 2)}));
    frame(0.5f);
    node->setPosition(50, 0);  // moved by someone else before the move begins
    frame(1.4f);
    EXPECT_NEAR(node->getPositionX(), 59, 1e-4);
    node->setScale(4);  // changed before the scaling is reached
    frame(0.6f);
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
    EXPECT_FLOAT_EQ(node->getScale(), 3);  // halfway from 4 to 2
}

TEST_F(ActionsTest, NodeOutsideTheSceneWaitsAndStartsFromWhereItIsOnEntering) {
    // Held here because no parent owns the node yet, and the pool drained at the end of a frame
    // would free it.
    engine::RefPtr<Node> node(Node::create());
    node->runAction(engine::MoveBy::create(1, Vec2(10, 0)));
    // These frames must not use up the action's time or fix its start value: after entering at x =
    // 100, half a second gives 105.
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    node->setPosition(100, 0);
    scene_->addChild(node);
    frame(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 105);
    frame(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(110, 0));
}

TEST_F(ActionsTest, StoppedActionsNeverStepAgain) {
    Node* node = runningNode();
    Action* move = node->runAction(engine::MoveBy::create(1, Vec2(10, 0)));
    node->runAction(engine::RotateBy::create(1, 90));
    frame(0.5f);
    // Stopping one action leaves the node where it was, at 5, and lets the rotation on the same
    // node finish.
    node->stopAction(move);
    frame(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5);
    EXPECT_EQ(node->getRotation(), 90);
    node->runAction(engine::MoveBy::create(1, Vec2(10, 0)));
    // Stopped before its first step, so the new move has no effect at all.
    node->stopAllActions();
    frame(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5);
}

TEST_F(ActionsTest, AnimateShowsEachFrameForItsWholeSlotAndEndsOnTheLast) {
    // Three pixels in a row at four bytes each make the 12 bytes; each picture is one pixel of
    // this page.
    engine::RefPtr<engine::Texture> page(
        engine::Texture::createFromPixels(3, 1, std::vector<std::uint8_t>(12, 255)));
    std::vector<engine::SpriteFrame*> pictures;
    for (int i = 0; i < 3; ++i)
        pictures.push_back(engine::SpriteFrame::create(page, engine::Rect(float(i), 0, 1, 1)));
    engine::Sprite* sprite = engine::Sprite::create();
    scene_->addChild(sprite);
    sprite->runAction(engine::Animate::create(engine::Animation::create(pictures, 0.5f)));
    // Accumulated time after each frame, and the picture it shows.
    const std::pair<float, int> steps[] = {{0.25f, 0}, {0.5f, 1}, {0.75f, 1}, {1.0f, 2}, {1.5f, 2}};
    float previous = 0;
    for (const auto& [time, shown] : steps) {
        // The table holds total times, so the frame gets the difference. A time exactly on a
        // boundary belongs to the next picture: 0.5 already shows picture 1, while 1.5 stays on
        // the last.
        frame(time - previous);
        previous = time;
        EXPECT_EQ(sprite->getSpriteFrame(), pictures[std::size_t(shown)]) << "at " << time;
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

// --- call-backs that tear things down mid-step (these matter under the address sanitizer) ---

TEST_F(ActionsTest, CallBackRemovingItsOwnNodeEndsTheSequenceAndFreesTheNodeAfterTheFrame) {
    Lifecycle& seen = track();
    int later = 0;
    SpyNode* node = SpyNode::create(&seen);
    scene_->addChild(node);
    node->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.1f),
         engine::CallFunc::create([node] { node->removeFromParent(); }),
         engine::CallFunc::create([&] { ++later; }), engine::MoveBy::create(1, Vec2(5, 5))}));
    // The frame leaves 0.1 s over after the delay, enough to reach the next call-back if removing
    // the node did not end the sequence.
    frame(0.2f);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(seen.exits, 1);
    EXPECT_EQ(seen.destroyed, 1);  // released by the drain that ends the frame
    frames(10);
    EXPECT_EQ(later, 0);
}

TEST_F(ActionsTest, CallBackReplacingTheSceneStopsTheOldScenesActionsAtTheSwap) {
    Lifecycle& oldScene = track();
    SpyScene* first = SpyScene::create(&oldScene);
    start(first);
    Node* node = Node::create();
    first->addChild(node);
    int ticks = 0;
    node->runAction(engine::Sequence::create(
        {engine::CallFunc::create([] { director().replaceScene(engine::Scene::create()); }),
         engine::CallFunc::create([&] { ++ticks; }), engine::DelayTime::create(5),
         engine::CallFunc::create([&] { ++ticks; })}));
    // Replacing the scene only marks the new one as pending, so the instant call after it still
    // runs in this frame.
    frame();
    EXPECT_EQ(ticks, 1);  // the swap waits for the next frame
    EXPECT_EQ(oldScene.destroyed, 0);
    frame();
    EXPECT_EQ(oldScene.exits, 1);
    EXPECT_EQ(oldScene.destroyed, 1);
    // Twice the 5 s delay, so the last call-back would have fired had the old action survived.
    frame(10);
    EXPECT_EQ(ticks, 1);
}

TEST_F(ActionsTest, CallBackRemovingTheParentOfItsNodeKeepsBothAliveUntilTheFrameEnds) {
    Lifecycle& seen = track();
    Node* owner = SpyNode::create(&seen);
    scene_->addChild(owner);
    Node* car = Node::create();
    owner->addChild(car);
    car->runAction(engine::CallFunc::create([owner] {
        owner->removeFromParent();  // the owner is nobody's target: only the frame keeps it
        // Writes to the owner after its removal, so an owner freed too early shows up as a use of
        // freed memory.
        owner->setTag(7);
    }));
    // Without this drain the pool's own reference could keep the owner alive and hide a missing
    // retain.
    engine::AutoreleasePool::instance().drain();  // only the tree holds the owner now
    frame();
    EXPECT_EQ(seen.destroyed, 1);
}

// The first node's action was added earlier and steps first, so the stop arrives in the same
// frame, before the second node's move has taken its step.
TEST_F(ActionsTest, CallBackStoppingAnotherNodesActionsKeepsThemFromStepping) {
    Node* first = runningNode();
    Node* second = runningNode();
    first->runAction(engine::CallFunc::create([second] { second->stopAllActions(); }));
    second->runAction(engine::MoveBy::create(1, Vec2(10, 0)));
    frame(0.5f);
    EXPECT_EQ(second->getPosition(), Vec2(0, 0));
    EXPECT_EQ(second->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, FinishedActionHoldingTheLastReferenceToAWaitingNodeFreesItCleanly) {
    Lifecycle& seen = track();
    engine::RefPtr<Node> held(SpyNode::create(&seen));
    // Outside the scene, so its own action waits in the manager.
    held->runAction(engine::MoveBy::create(1, Vec2(1, 1)));
    Node* node = runningNode();
    // The lambda's captured reference makes the action an owner of the node. Releasing the
    // finished action then destroys a node whose own action is still in the manager, while the
    // manager is at work.
    node->runAction(engine::CallFunc::create([keep = held] { (void)keep; }));
    held.reset();
    engine::AutoreleasePool::instance().drain();  // now the call-back holds the last reference
    EXPECT_EQ(seen.destroyed, 0);
    frame();
    EXPECT_EQ(seen.destroyed, 1);
    // Further frames would trip over any entry left behind for the destroyed node.
    frames(3);
}

TEST_F(ActionsTest, RemovingTheTargetWithCleanupStopsEveryActionOfItsSubtree) {
    Node* parent = runningNode();
    Node* child = Node::create();
    parent->addChild(child);
    parent->runAction(engine::MoveBy::create(1, Vec2(10, 0)));
    child->runAction(engine::MoveBy::create(1, Vec2(10, 0)));
    // Keeps parent and child readable after the removal, which could otherwise free them.
    engine::RefPtr<Node> keep(parent);
    parent->removeFromParent();
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RemovingWithoutCleanupPausesActionsUntilTheNodeReenters) {
    Node* node = runningNode();
    node->runAction(engine::MoveBy::create(1, Vec2(10, 0)));
    frame(0.5f);
    engine::RefPtr<Node> keep(node);
    // Passing false skips the cleanup, so the action stays with the node but gets no time. It has
    // run 0.5 s; the 0.25 s outside do not count, and 0.25 s after the return x is 7.5.
    scene_->removeChild(node, false);
    frame(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5);
    scene_->addChild(node);
    frame(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 7.5f);
}

}  // namespace
}  // namespace core
