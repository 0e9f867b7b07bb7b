/*
 * Tests the director: how the design area is fitted into the view, the order of work within a
 * frame, pausing, scene changes, the flushing of settings, and the division of real time into
 * fixed steps. Most tests start a scene through the CoreTest fixture, drive frames by hand and
 * compare recorded callbacks or counters with exact expectations. Starting a scene already runs
 * one frame, so the expected counts include it. Two groups are parameterised and run the same body
 * over a table of cases.
 */
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "core_support.h"
#include "engine/actions.h"
#include "engine/backend/null_renderer.h"
#include "engine/renderer.h"
#include "engine/settings.h"

namespace core {
namespace {

using engine::Node;
using engine::Vec2;

// --- the show-all fit ---------------------------------------------------------------------

struct FitCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters and
    // digits.
    const char* name;
    float frameW, frameH;
    float scale;
    engine::Rect area;  // view pixels, origin top-left
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FitCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

// The smaller of the two ratios sets the scale and the rest is split into equal bars. For 1024x768
// the width decides: 1024/960 = 1.0667, the height becomes 682.67, and (768 - 682.67) / 2 leaves
// bars of 42.67. For 1920x1080 the height decides: 1080/640 = 1.6875, the width becomes 1620, and
// each bar is 150.
const FitCase kFits[] = {
    {"FourByThreeHasBarsTopAndBottom", 1024, 768, 1024.0f / 960, {0, 42.6667f, 1024, 682.6667f}},
    {"SixteenByNineHasBarsLeftAndRight", 1920, 1080, 1.6875f, {150, 0, 1620, 1080}},
    {"DesignSizeFillsTheView", 960, 640, 1, {0, 0, 960, 640}},
};

class FitTest : public CoreTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitTest, ScalesUniformlyAndCentresTheDesignArea) {
    const FitCase& c = GetParam();
    director().setFrameSize(c.frameW, c.frameH);
    director().setDesignResolution(960, 640);
    const engine::Viewport v = director().getViewport();
    EXPECT_NEAR(v.scale, c.scale, 1e-4);
    EXPECT_NEAR(v.designArea.origin.x, c.area.origin.x, 1e-3);
    EXPECT_NEAR(v.designArea.origin.y, c.area.origin.y, 1e-3);
    EXPECT_NEAR(v.designArea.size.width, c.area.size.width, 1e-3);
    EXPECT_NEAR(v.designArea.size.height, c.area.size.height, 1e-3);
    // The window size the game sees is the design size, whatever the view measures.
    EXPECT_EQ(director().getWinSize(), engine::Size(960, 640));
}

TEST_P(FitTest, ConvertsViewCornersOfTheDesignAreaToDesignCorners) {
    const FitCase& c = GetParam();
    director().setFrameSize(c.frameW, c.frameH);
    director().setDesignResolution(960, 640);
    const engine::Rect& a = c.area;
    const struct {
        Vec2 view, design;
    } corners[] = {
        {{a.minX(), a.minY()}, {0, 640}},  // top-left of the area: y flips
        {{a.maxX(), a.minY()}, {960, 640}}, {{a.minX(), a.maxY()}, {0, 0}},
        {{a.maxX(), a.maxY()}, {960, 0}},   {{c.frameW / 2, c.frameH / 2}, {480, 320}},
    };
    // Each pair is checked in both directions, so the two conversions must be inverses. The centre
    // is included because it stays put when y flips.
    for (const auto& corner : corners) {
        const Vec2 gl = director().convertToGL(corner.view);
        EXPECT_NEAR(gl.x, corner.design.x, 1e-2) << corner.view.x << "," << corner.view.y;
        EXPECT_NEAR(gl.y, corner.design.y, 1e-2) << corner.view.x << "," << corner.view.y;
        const Vec2 back = director().convertToView(corner.design);
        EXPECT_NEAR(back.x, corner.view.x, 1e-2);
        EXPECT_NEAR(back.y, corner.view.y, 1e-2);
    }
}

// Names each instance after its case, so a failure reads as DesignSizeFillsTheView rather than as
// an index.
INSTANTIATE_TEST_SUITE_P(Director, FitTest, ::testing::ValuesIn(kFits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreTest, ViewPointInABarLiesOutsideTheDesignArea) {
    director().setFrameSize(1024, 768);
    director().setDesignResolution(960, 640);
    // The bar is 42.67 pixels high, which at a scale of 1.0667 is 40 design units. Points in it
    // are not clamped: the view's top edge lies at 640 + 40 and its bottom edge at -40.
    EXPECT_NEAR(director().convertToGL(Vec2(0, 0)).y, 680, 1e-2);  // the top bar
    EXPECT_NEAR(director().convertToGL(Vec2(0, 768)).y, -40, 1e-2);
}

// --- the frame ----------------------------------------------------------------------------

TEST_F(CoreTest, FrameRunsSwapQueueSchedulerActionsThenDraws) {
    // Each stage appends a word here, so one comparison at the end checks both the order and that
    // nothing ran twice.
    std::vector<std::string> order;
    struct Drawn : Node {
        std::vector<std::string>* order;
        void draw(engine::Renderer&, const engine::AffineTransform&, std::uint8_t) override {
            order->push_back("draw");
        }
    };
    struct Entering : engine::Scene {
        std::vector<std::string>* order;
        void onEnter() override {
            // The base class must still run, as this override only adds the record.
            Scene::onEnter();
            order->push_back("enter");
        }
    };
    auto* scene = new Entering();
    scene->order = &order;
    scene->setContentSize(engine::Size(960, 640));
    scene->autorelease();
    auto* node = new Drawn();
    node->order = &order;
    node->autorelease();
    scene->addChild(node);
    node->scheduleUpdate([&](float) { order.push_back("update"); });
    node->runAction(engine::CallFunc::create([&] { order.push_back("action"); }));
    // Queued before the scene is even set, yet expected after "enter": the swap comes first, so
    // queued work already finds the new scene running.
    director().runOnGameThread([&] { order.push_back("queued"); });
    engine::NullRenderer renderer;
    director().setRenderer(&renderer);
    director().runWithScene(scene);
    frame();
    EXPECT_EQ(order, (std::vector<std::string>{"enter", "queued", "update", "action", "draw"}));
    EXPECT_EQ(director().frameCount(), 1u);
    EXPECT_EQ(renderer.framesDrawn(), 1u);
}

TEST_F(CoreTest, GameThreadWorkRunsInOrderAtTheNextFrame) {
    std::vector<int> ran;
    std::thread other([&] {
        for (int i = 0; i < 3; ++i) director().runOnGameThread([&ran, i] { ran.push_back(i); });
    });
    // Joining first fixes the order: 0 to 2 are queued before the 3 below. The vector needs no
    // lock, since the work itself runs only inside frame().
    other.join();
    director().runOnGameThread([&] {
        ran.push_back(3);
        director().runOnGameThread([&] { ran.push_back(4); });  // queued while draining
    });
    EXPECT_TRUE(ran.empty());
    frame();
    // The 4 is missing because work queued during a drain waits for the next frame. Work that
    // queues itself again therefore cannot keep one frame from ending.
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
    frame();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(CoreTest, PauseStopsSchedulesAndActionsAndResumeGoesOnWhereTheyStopped) {
    engine::Scene* scene = startEmptyScene();
    Node* node = Node::create();
    scene->addChild(node);
    float updated = 0;
    node->scheduleUpdate([&](float dt) { updated += dt; });
    node->runAction(engine::MoveBy::create(1, Vec2(100, 0)));

    // A quarter of a one-second move by 100 puts the node at 25.
    frame(0.25f);
    director().pause();
    EXPECT_TRUE(director().isPaused());
    // Five seconds of paused frames. They are still counted as frames, but neither simulated time,
    // the schedule nor the action moves.
    frames(20, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25);
    EXPECT_FLOAT_EQ(updated, 0.25f);
    EXPECT_DOUBLE_EQ(director().simulatedTime(), 0.25);
    EXPECT_EQ(director().frameCount(), 22u);  // the start frame, then one running, 20 paused

    director().resume();
    // The action goes on from 25 rather than catching up: half a second more adds 50, which makes
    // 75.
    frame(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 75);
    EXPECT_FLOAT_EQ(updated, 0.75f);
}

TEST_F(CoreTest, ReplacedSceneLeavesAtTheNextFrameAndIsFreedByThatFramesDrain) {
    Lifecycle &first = track(), &second = track(), &child = track();
    SpyScene* a = SpyScene::create(&first);
    a->addChild(SpyNode::create(&child));
    start(a);
    EXPECT_EQ(first.enters, 1);
    EXPECT_EQ(child.enters, 1);
    // Taken before the second scene exists, so the final count can be worked out as a difference
    // whatever else is alive.
    const std::size_t liveWithA = engine::Ref::liveObjects();

    SpyScene* b = SpyScene::create(&second);
    director().replaceScene(b);
    // replaceScene only notes the new scene. The old one keeps running, without an exit call,
    // until the next frame starts.
    EXPECT_EQ(director().getRunningScene(), a);
    EXPECT_EQ(director().getPendingScene(), b);
    EXPECT_EQ(first.exits, 0);

    frame();
    EXPECT_EQ(director().getRunningScene(), b);
    EXPECT_EQ(director().getPendingScene(), nullptr);
    EXPECT_EQ(first.exits, 1);
    EXPECT_EQ(child.exits, 1);
    EXPECT_EQ(second.enters, 1);
    // Destroyed within the same frame that swapped it out, so nothing may rely on the old scene
    // after that frame without its own reference.
    EXPECT_EQ(first.destroyed, 1);
    EXPECT_EQ(child.destroyed, 1);
    EXPECT_EQ(engine::Ref::liveObjects(), liveWithA + 1 - 2);  // b came, a and its child went
}

TEST_F(CoreTest, OldScenesSchedulesStopAtTheSwap) {
    engine::Scene* a = startEmptyScene();
    int ticks = 0;
    // Both kinds of schedule are set, the per-frame update and a named timer, since either one
    // could outlive the swap on its own.
    a->scheduleUpdate([&](float) { ++ticks; });
    a->schedule("timer", [&](float) { ++ticks; });
    director().replaceScene(engine::Scene::create());
    frame();
    EXPECT_EQ(ticks, 0);  // the swap comes before the scheduler
    frames(3);
    EXPECT_EQ(ticks, 0);
}

TEST_F(CoreTest, EndLeavesTheRunningScene) {
    Lifecycle& seen = track();
    start(SpyScene::create(&seen));
    // No frame follows: unlike a replacement, end() takes the running scene out at once.
    director().end();
    EXPECT_TRUE(director().isEnded());
    EXPECT_EQ(seen.exits, 1);
    EXPECT_EQ(director().getRunningScene(), nullptr);
}

// Settings written during a frame reach the file at its end, on pause and on exit.
struct FlushCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*trigger)();
};

void PrintTo(const FlushCase& c, std::ostream* os) {
    *os << c.name;
}

const FlushCase kFlushes[] = {
    {"EndOfFrame", [] { engine::Director::instance().mainLoop(kFrame); }},
    {"Pause", [] { engine::Director::instance().pause(); }},
    {"End", [] { engine::Director::instance().end(); }},
};

class SettingsFlushTest : public CoreTest, public ::testing::WithParamInterface<FlushCase> {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // One file a process: CTest runs the cases side by side.
        engine::Settings::instance().open(::testing::TempDir() + "core_director_settings_" +
                                          std::to_string(getpid()) + ".json");
    }
    void TearDown() override {
        // The settings store is one instance for the whole process, so what a case wrote must not
        // be carried into the next test.
        engine::Settings::instance().clearInMemory();
        CoreTest::TearDown();
    }
};

TEST_P(SettingsFlushTest, WritesDirtySettings) {
    startEmptyScene();
    engine::Settings& settings = engine::Settings::instance();
    settings.setBool("core_flush", true);
    // If the setting had not made the store dirty, the check at the end would pass without
    // anything having been written.
    ASSERT_TRUE(settings.isDirty());
    GetParam().trigger();
    // The end of a frame only starts the write (on the store's own thread); pause and end
    // wait for it.
    for (int i = 0; i < 500 && settings.isDirty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(settings.isDirty());
}

INSTANTIATE_TEST_SUITE_P(Director, SettingsFlushTest, ::testing::ValuesIn(kFlushes),
                         [](const auto& info) { return std::string(info.param.name); });

// A display frame runs the whole steps now due and no others, whatever the display's rate.
TEST_F(CoreTest, RealTimeFramesAdvanceTheGameInWholeStepsOfTheInterval) {
    struct Case {
        const char* display;
        std::vector<double> frameTimes;  // one display's second (or so) of frames
        std::uint64_t steps;
    };
    std::vector<double> jitter;
    // Short and long frames alternate, 1.5 ms either side of a sixtieth. Each pair adds up to two
    // steps, so the 60 frames still last one second, although the first is too short for a whole
    // step.
    for (int i = 0; i < 60; ++i) jitter.push_back(i % 2 ? 1.0 / 60 + 0.0015 : 1.0 / 60 - 0.0015);
    // A step is a sixtieth of a second, so a 15 Hz frame holds four and 15 of them make 60. Sixty
    // frames of 0.016666 s fall 40 microseconds short of a second and must still give 60 steps.
    // The three-second stall is cut to 0.25 s, or 15 steps.
    const std::vector<Case> cases = {
        {"15 Hz", std::vector<double>(15, 1.0 / 15), 60},
        {"30 Hz", std::vector<double>(30, 1.0 / 30), 60},
        {"60 Hz", std::vector<double>(60, 1.0 / 60), 60},
        {"60 Hz in whole microseconds", std::vector<double>(60, 0.016666), 60},
        {"120 Hz", std::vector<double>(120, 1.0 / 120), 60},
        {"144 Hz", std::vector<double>(144, 1.0 / 144), 60},
        {"60 Hz with jitter", jitter, 60},
        {"a stall makes up a quarter second at most", {3.0}, 15},
    };
    for (const Case& c : cases) {
        // All cases share one test body, so the fixture does not reset between them. Frame counts
        // and part steps left by one display would otherwise spoil the next case's numbers.
        engine::resetEngineState();
        director().setFrameSize(960, 640);
        engine::Scene* scene = startEmptyScene();
        Node* node = Node::create();
        scene->addChild(node);
        std::vector<float> updates;
        node->scheduleUpdate([&](float dt) { updates.push_back(dt); });
        const std::uint64_t before = director().stepCount();
        for (double t : c.frameTimes) director().runFrame(t);
        EXPECT_EQ(director().stepCount() - before, c.steps) << c.display;
        EXPECT_EQ(updates.size(), c.steps) << c.display;
        // Compared exactly: the game is given the constant step and not a measured time, which
        // keeps its results independent of the display.
        for (float dt : updates) ASSERT_EQ(dt, kFrame) << c.display;
        // One more than the frames run here, for the frame that started the scene.
        EXPECT_EQ(director().frameCount(), c.frameTimes.size() + 1) << c.display;
    }
}

TEST_F(CoreTest, AFastDisplayDrawsBetweenStepsAndStampedInputGoesInBeforeItsStep) {
    engine::Scene* scene = startEmptyScene();
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<std::string> order;
    node->scheduleUpdate(
        [&](float) { order.push_back("step " + std::to_string(director().stepCount())); });
    director().setStepStartHook(
        [&] { order.push_back("input " + std::to_string(director().stepCount())); });
    engine::NullRenderer renderer;
    director().setRenderer(&renderer);
    // Two frames of 1/120 s make one step, so four frames give two steps but four draws. The hook
    // runs before its step is counted: it sees 1 where the update that follows sees 2.
    for (int i = 0; i < 4; ++i) director().runFrame(1.0 / 120);
    EXPECT_EQ(order, (std::vector<std::string>{"input 1", "step 2", "input 2", "step 3"}));
    EXPECT_EQ(renderer.framesDrawn(), 4u);

    // Paused steps run the hook but do not count: the game does not move.
    order.clear();
    // The paused frame calls the hook at count 3 and updates nothing. After resuming, the hook
    // sees 3 again and the step becomes number 4.
    director().pause();
    director().runFrame(1.0 / 60);
    director().resume();
    director().runFrame(1.0 / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"input 3", "input 3", "step 4"}));
    // The hook refers to a local vector, so it must be removed before that vector goes out of
    // scope.
    director().setStepStartHook(nullptr);
}

}  // namespace
}  // namespace core
