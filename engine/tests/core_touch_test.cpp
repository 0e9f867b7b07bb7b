/*
 * Feeds finger events to the director and checks who hears of them, using one journal that layers
 * and menu buttons both write to, so the order between them shows too. A press is first offered to
 * menus, which may claim single touches; what is left goes to the layers as a set. Handlers run
 * inside the call that delivers the event, so a frame is needed only where a scene swap must take
 * effect. Many cases end by checking that no touch is still counted as active.
 */
#include <string>
#include <vector>

#include "core_support.h"

namespace core {
namespace {

using engine::Menu;
using engine::MenuItemSprite;
using engine::Node;
using engine::Vec2;

// A scene of layers and menus whose handlers write to one journal. The view is 1024 x 768,
// so every point goes through the fit.
class TouchTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Must follow the base SetUp, which sets the frame to 960 x 640. The design resolution
        // stays at that size, so view and design points differ and `at` has real work to do.
        director().setFrameSize(1024, 768);
        scene_ = startEmptyScene();
    }
    JournalLayer* layer(const std::string& name, int z = 0, Node* parent = nullptr) {
        // The layer keeps a pointer to `journal_`, which as a fixture member is still there when
        // TearDown frees the scene.
        JournalLayer* l = JournalLayer::create(&journal_, name);
        (parent ? parent : scene_)->addChild(l, z);
        return l;
    }
    // A menu with one 100 x 100 button centred on `centre`, which journals its taps.
    Menu* menu(const std::string& name, Vec2 centre, int z = 0, Node* parent = nullptr) {
        MenuItemSprite* item = MenuItemSprite::create(
            box(100, 100), nullptr, nullptr,
            [this, name](engine::Ref*) { journal_.push_back(name + " tapped"); });
        item->setPosition(centre);
        Menu* m = Menu::createWithItems({item});
        (parent ? parent : scene_)->addChild(m, z);
        return m;
    }
    static void down(std::vector<engine::TouchPoint> points) { director().touchesBegan(points); }
    static void move(std::vector<engine::TouchPoint> points) { director().touchesMoved(points); }
    static void up(std::vector<engine::TouchPoint> points) { director().touchesEnded(points); }

    // Does not own the scene. A test that swaps scenes must set it again before it adds more nodes
    // through the helpers.
    engine::Scene* scene_ = nullptr;
    std::vector<std::string> journal_;
};

using Journal = std::vector<std::string>;

TEST_F(TouchTest, MenuClaimsTheTouchOnItsButtonAndLayersGetTheRestAsOneSet) {
    layer("layer");
    menu("menu", Vec2(200, 200), 1);
    // Touch 1 lands on the button and is the menu's from here on, so the layer sees 2 and 3 in a
    // single call. The menu journals taps, not presses, hence no entry for it yet.
    down({at(1, 200, 200), at(2, 600, 300), at(3, 700, 100)});
    // Touch 3 is not in this batch, so the layer is told of 2 alone.
    move({at(1, 210, 210), at(2, 610, 300)});
    up({at(1, 210, 210), at(2, 610, 300), at(3, 700, 100)});
    EXPECT_EQ(journal_,
              (Journal{"layer began 2,3", "layer moved 2", "menu tapped", "layer ended 2,3"}));
    EXPECT_EQ(director().activeTouchCount(), 0u);
}

TEST_F(TouchTest, LayersAreOfferedTopmostFirstAndOnlyWhileTheirTouchInputIsOn) {
    layer("bottom", 0);
    layer("top", 2);
    layer("off", 3)->setTouchEnabled(false);
    layer("hidden", 1)->setVisible(false);  // only menus care about visibility
    Node* group = Node::create();
    scene_->addChild(group, -1);
    // Same z as "bottom", but its parent sits at -1, so the group's place in the scene decides and
    // it comes last. No layer uses the touch up: each one that is on hears of it.
    layer("under", 0, group);
    down({at(4, 10, 10)});
    EXPECT_EQ(journal_,
              (Journal{"top began 4", "hidden began 4", "bottom began 4", "under began 4"}));
}

TEST_F(TouchTest, TopmostMenuWinsAndHiddenOrDisabledMenusTakeNothing) {
    layer("layer");
    menu("lower", Vec2(200, 200), 1);
    // The buttons overlap: the lower one covers 150 to 250 on both axes, this one 170 to 270. A
    // press at 200 hits both, a press at 160 just the lower.
    menu("upper", Vec2(220, 220), 2);
    menu("hidden", Vec2(200, 200), 3)->setVisible(false);
    menu("disabled", Vec2(200, 200), 4)->setEnabled(false);
    Node* hiddenGroup = Node::create();
    hiddenGroup->setVisible(false);
    scene_->addChild(hiddenGroup, 5);
    // This menu is itself visible; its hidden parent is enough to rule it out, even though the
    // group has the highest z.
    menu("in hidden group", Vec2(200, 200), 0, hiddenGroup);

    down({at(1, 200, 200)});
    up({at(1, 200, 200)});
    down({at(2, 160, 160)});  // on the lower button only
    up({at(2, 160, 160)});
    EXPECT_EQ(journal_, (Journal{"upper tapped", "lower tapped"}));
}

TEST_F(TouchTest, OneTouchObjectFollowsTheWholeGesture) {
    std::vector<const engine::Touch*> seen;
    JournalLayer* l = layer("layer");
    l->hook = [&](const engine::TouchSet& touches) { seen.push_back(touches[0]); };
    down({at(7, 100, 100)});
    move({at(7, 150, 120)});
    // Stops the test here if a call is missing, because the next lines index into `seen`.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], seen[1]);
    const engine::Touch* touch = seen[1];
    EXPECT_EQ(touch->getId(), 7);
    EXPECT_NEAR(touch->getLocation().x, 150, 1e-3);
    EXPECT_NEAR(touch->getLocation().y, 120, 1e-3);
    // The previous location is that of the last event, here the press at (100, 100).
    EXPECT_NEAR(touch->getPreviousLocation().x, 100, 1e-3);
    EXPECT_NEAR(touch->getPreviousLocation().y, 100, 1e-3);
    up({at(7, 160, 130)});
    EXPECT_EQ(seen[2], touch);
    EXPECT_NEAR(touch->getLocation().x, 160, 1e-3);
    EXPECT_EQ(director().activeTouchCount(), 0u);
    // The same id can be used again once its gesture has ended. This touch is left down on purpose
    // of the count below, so TearDown also has to clear a touch that never lifted.
    down({at(7, 100, 100)});
    EXPECT_EQ(director().activeTouchCount(), 1u);
}

TEST_F(TouchTest, HandlerReplacingTheSceneAndRemovingLayersDoesNotBreakTheDispatch) {
    JournalLayer* top = layer("top", 2);
    JournalLayer* middle = layer("middle", 1);
    // Would add "bottom done" if this layer were still called, so its absence from the journal
    // shows that the dispatch stopped short of it.
    layer("bottom", 0)->hook = [&](const engine::TouchSet&) { journal_.push_back("bottom done"); };
    top->hook = [&, middle](const engine::TouchSet&) {
        director().replaceScene(engine::Scene::create());
        middle->removeFromParent();
        // Removes the layer whose hook is running, too. JournalLayer calls a copy of its hook, so
        // the closure outlives the member it came from.
        scene_->removeAllChildren();
    };
    down({at(1, 10, 10), at(2, 20, 20)});
    EXPECT_EQ(journal_, (Journal{"top began 1,2"}));
    // The swap happens in this frame. Both touches began in the old scene, and their lift must
    // still clear them from the director's count.
    frame();
    up({at(1, 10, 10), at(2, 20, 20)});  // the new scene has no layers
    EXPECT_EQ(journal_, (Journal{"top began 1,2"}));
    EXPECT_EQ(director().activeTouchCount(), 0u);
}

TEST_F(TouchTest, HandlerSwitchingAnotherLayerOffKeepsTheSetFromIt) {
    JournalLayer* bottom = layer("bottom", 0);
    // "bottom" was on when the touch arrived and is switched off before its turn, so the switch
    // has to be looked at just before each layer is called.
    layer("top", 1)->hook = [bottom](const engine::TouchSet&) { bottom->setTouchEnabled(false); };
    down({at(1, 10, 10)});
    EXPECT_EQ(journal_, (Journal{"top began 1"}));
}

TEST_F(TouchTest, CancellingEveryTouchReleasesMenusWithoutFiringAndTellsLayers) {
    layer("layer");
    Menu* m = menu("menu", Vec2(200, 200), 1);
    down({at(1, 200, 200), at(2, 500, 500)});
    // The press has selected the button; without this check the null after the cancel would prove
    // nothing.
    ASSERT_NE(m->selectedItem(), nullptr);
    director().cancelAllTouches();
    EXPECT_EQ(m->selectedItem(), nullptr);
    EXPECT_EQ(director().activeTouchCount(), 0u);
    up({at(1, 200, 200), at(2, 500, 500)});  // already forgotten
    // Touch 1 belonged to the menu, so the layer's cancel lists 2 alone, and the late lift adds
    // neither a tap nor an "ended".
    EXPECT_EQ(journal_, (Journal{"layer began 2", "layer cancelled 2"}));
}

// Layers see nothing begin or move while paused; a lift then reaches them as a cancel, so
// what the finger held is let go but no tap happens. Menus are not paused.
TEST_F(TouchTest, WhilePausedLayersGetNoBeginOrMoveAndALiftComesAsACancel) {
    const struct {
        const char* name;
        bool upWhilePaused;
        Journal seen;
    } cases[] = {
        {"begun before, lifted while paused",
         true,
         {"layer began 1", "menu tapped", "layer cancelled 1,2"}},
        {"begun before, lifted after",
         false,
         {"layer began 1", "menu tapped", "layer moved 1,2", "layer ended 1,2"}},
    };
    layer("layer");
    menu("menu", Vec2(200, 200), 1);
    // Both cases use the same layer and menu, so touches left over from the first would show up in
    // the second. The closing count of 0 guards against that.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal_.clear();
        down({at(1, 600, 300)});
        director().pause();
        // The layer is not told of this press, yet the touch is kept for it: 2 appears later in
        // its "moved", "ended" or "cancelled" set without a "began".
        down({at(2, 700, 100)});
        move({at(1, 610, 300), at(2, 710, 100)});
        down({at(3, 200, 200)});
        up({at(3, 200, 200)});
        if (c.upWhilePaused) up({at(1, 620, 300), at(2, 720, 100)});
        director().resume();
        // If the fingers were lifted during the pause, ids 1 and 2 are already forgotten, and this
        // move and the lift after it add nothing.
        move({at(1, 630, 300), at(2, 730, 100)});
        up({at(1, 630, 300), at(2, 730, 100)});
        EXPECT_EQ(journal_, c.seen);
        EXPECT_EQ(director().activeTouchCount(), 0u);
    }
}

TEST_F(TouchTest, ReleaseAfterTheSceneChangedFiresNoButtonOfTheOldScene) {
    menu("old menu", Vec2(200, 200));
    down({at(1, 200, 200)});
    director().replaceScene(engine::Scene::create());
    frame();
    // Points the helper at the new scene, so that "new layer" is added there and not to the old
    // one.
    scene_ = director().getRunningScene();
    layer("new layer");
    up({at(1, 200, 200)});
    // The new layer stays silent as well: it does not hear the end of a touch that the old menu
    // had claimed.
    EXPECT_TRUE(journal_.empty());
    EXPECT_EQ(director().activeTouchCount(), 0u);
}

}  // namespace
}  // namespace core
