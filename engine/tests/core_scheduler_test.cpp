/*
 * Runs callbacks hung on nodes and checks which run, in what order and in which frame. Most
 * callbacks push a word onto `ran_` or bump a counter; the test then drives frames by hand and
 * compares the result. The nodes sit in the scene that the fixture has already started, because a
 * node outside it gets no calls.
 */
#include <string>
#include <vector>

#include "core_support.h"

namespace core {
namespace {

using engine::Node;

class SchedulerTest : public RunningSceneTest {
  protected:
    std::vector<std::string> ran_;
};

TEST_F(SchedulerTest, RunsUpdatesInTheOrderScheduledThenTimers) {
    Node* a = runningNode();
    Node* b = runningNode();
    // Scheduled before everything else yet expected third, so a frame finishes its updates before
    // it starts on timers. With no interval given, a timer is due on the first frame.
    b->schedule("late", [&](float) { ran_.push_back("b timer"); });
    b->scheduleUpdate([&](float) { ran_.push_back("b update"); });
    a->scheduleUpdate([&](float) { ran_.push_back("a update"); });
    a->schedule("early", [&](float) { ran_.push_back("a timer"); });
    frame();
    EXPECT_EQ(ran_, (std::vector<std::string>{"b update", "a update", "b timer", "a timer"}));
}

TEST_F(SchedulerTest, ReschedulingReplacesTheCallbackInItsPlace) {
    Node* a = runningNode();
    Node* b = runningNode();
    a->scheduleUpdate([&](float) { ran_.push_back("a old"); });
    b->scheduleUpdate([&](float) { ran_.push_back("b"); });
    // The second call takes over the slot of the first, so "a new" still runs ahead of "b", and "a
    // old" is gone rather than run as well.
    a->scheduleUpdate([&](float) { ran_.push_back("a new"); });
    frame();
    EXPECT_EQ(ran_, (std::vector<std::string>{"a new", "b"}));
}

TEST_F(SchedulerTest, TimerFiresAtTheFirstFrameAfterEachWholeInterval) {
    Node* node = runningNode();
    std::vector<int> firedAt;
    std::vector<float> given;
    int frameNo = 0;
    node->schedule(
        "tick",
        [&](float dt) {
            firedAt.push_back(frameNo);
            given.push_back(dt);
        },
        0.3f);
    // A step of 0.125 is exact in binary, so the sums carry no rounding. The 0.075 s left over at
    // frame 3 counts towards the next call: a timer restarted from zero would fire at frames 3 and
    // 6 instead.
    for (frameNo = 1; frameNo <= 8; ++frameNo) frame(0.125f);
    // 0.3, 0.6 and 0.9 s are first reached at 0.375, 0.625 and 1.0 s.
    EXPECT_EQ(firedAt, (std::vector<int>{3, 5, 8}));
    ASSERT_EQ(given.size(), 3u);
    EXPECT_FLOAT_EQ(given[0], 0.375f);  // the time since the previous call
    EXPECT_FLOAT_EQ(given[1], 0.25f);
    EXPECT_FLOAT_EQ(given[2], 0.375f);
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleScheduleAndReplaceDuringTheFrame) {
    Node* node = runningNode();
    Node* other = runningNode();
    node->scheduleUpdate([&, node](float) {
        ran_.push_back("once");
        // The closure goes on using its captures after this call, so unscheduling must not destroy
        // a callback that is still running.
        node->unscheduleUpdate();
        node->schedule("added", [&](float) { ran_.push_back("added"); });
    });
    other->schedule("self", [&, other](float) {
        ran_.push_back("old self");
        other->schedule("self", [&](float) { ran_.push_back("new self"); });
    });
    // Neither "added" nor "new self" may run in the frame that scheduled it.
    frame();
    EXPECT_EQ(ran_, (std::vector<std::string>{"once", "old self"}));
    ran_.clear();
    frame();
    // "new self" inherits the older slot of "self" and so comes before "added".
    EXPECT_EQ(ran_, (std::vector<std::string>{"new self", "added"}));
}

TEST_F(SchedulerTest, NodeRemovedByAnEarlierCallbackMissesTheRestOfTheFrame) {
    Node* first = runningNode();
    Node* second = runningNode();
    first->scheduleUpdate(
        [second = engine::RefPtr<Node>(second)](float) { second->removeFromParent(); });
    second->scheduleUpdate([&](float) { ran_.push_back("second update"); });
    second->schedule("timer", [&](float) { ran_.push_back("second timer"); });
    frame();
    // The first node's update runs again here and removes a node that no longer has a parent,
    // which must do no harm. The RefPtr in the closure keeps that node alive until then.
    frame();
    EXPECT_TRUE(ran_.empty());
}

TEST_F(SchedulerTest, CallbackRemovingItsOwnNodeRunsToItsEndOnALiveNode) {
    Lifecycle& seen = track();
    Node* node = SpyNode::create(&seen);
    scene_->addChild(node);
    node->scheduleUpdate([&, node](float) {
        node->removeFromParent();
        node->setPosition(1, 2);  // still alive until the frame's drain
        // Records the count from inside the callback: 0 here and 1 after the frame shows that the
        // node is freed between the two.
        ran_.push_back(std::to_string(seen.destroyed));
    });
    frame();
    EXPECT_EQ(ran_, (std::vector<std::string>{"0"}));
    EXPECT_EQ(seen.destroyed, 1);
}

TEST_F(SchedulerTest, CallbackReplacingTheSceneStopsTheOldScenesCallbacksAtTheSwap) {
    Node* node = runningNode();
    int ticks = 0;
    node->scheduleUpdate([&](float) {
        ++ticks;
        director().replaceScene(engine::Scene::create());
    });
    frames(3);
    EXPECT_EQ(ticks, 1);
}

TEST_F(SchedulerTest, NodeOutsideTheSceneWaitsForItsEnter) {
    // Nothing else owns the node until it is added, so this reference carries it through the first
    // two frames.
    engine::RefPtr<Node> node(Node::create());
    int ticks = 0;
    node->scheduleUpdate([&](float) { ++ticks; });
    frames(2);
    EXPECT_EQ(ticks, 0);
    scene_->addChild(node);
    frames(2);
    // One tick for each frame since the node entered; the two frames before that are not made up.
    EXPECT_EQ(ticks, 2);
}

}  // namespace
}  // namespace core
