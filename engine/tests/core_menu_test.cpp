/*
 * Sends made-up touches through the director into a running scene and checks which menu item
 * reacts, how often its callback fires and which picture it shows. A gesture is a press, optional
 * moves and a lift with the same finger id, and the fixture's tap counter and last sender record
 * the outcome. Other cases build items directly to check their images, sizes and selected state.
 * The toggle cases tie both together: taps change the index, and the index decides which child is
 * attached.
 */
#include <string>
#include <vector>

#include "core_support.h"

namespace core {
namespace {

using engine::Menu;
using engine::MenuItem;
using engine::MenuItemSprite;
using engine::MenuItemToggle;
using engine::Node;
using engine::Ref;
using engine::Size;
using engine::Vec2;

class MenuTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        scene_ = startEmptyScene();
    }
    // A 100 x 60 button centred on (200, 200) in a menu at `menuAt`; taps are counted.
    MenuItemSprite* button(Vec2 menuAt = Vec2()) {
        // With its centre at (200, 200) the button spans x 150 to 250 and y 170 to 230, which the
        // touch points in the cases rely on.
        MenuItemSprite* item =
            MenuItemSprite::create(box(100, 60), box(100, 60), box(100, 60), [this](Ref* sender) {
                ++taps_;
                sender_ = sender;
            });
        item->setPosition(200, 200);
        menu_ = Menu::createWithItems({item});
        menu_->setPosition(menuAt);
        scene_->addChild(menu_);
        return item;
    }
    // The id tells fingers apart, so a press, its moves and its lift must share one.
    static void press(float x, float y, int id = 0) { director().touchesBegan({at(id, x, y)}); }
    static void drag(float x, float y, int id = 0) { director().touchesMoved({at(id, x, y)}); }
    static void lift(float x, float y, int id = 0) { director().touchesEnded({at(id, x, y)}); }

    engine::Scene* scene_ = nullptr;
    Menu* menu_ = nullptr;
    int taps_ = 0;
    // Stays null until a callback fires, so it means something only when taps_ is above zero.
    Ref* sender_ = nullptr;
};

// --- gestures on one button: where it begins, moves and ends decides ------------------------

struct Gesture {
    const char* name;
    std::vector<Vec2> path;  // pressed at the first point, lifted at the last
    int taps;
};

void PrintTo(const Gesture& g, std::ostream* os) {
    *os << g.name;
}

// Points are in world space with the menu at the origin. (150, 170) is the exact lower left
// corner, so the edge counts as inside; (400, 200) is 150 beyond the right edge. Coming back to
// (210, 190) before lifting still fires, while a press that began outside never does.
const Gesture kGestures[] = {
    {"TapInside", {{200, 200}, {200, 200}}, 1},
    {"TapOnTheEdge", {{150, 170}, {150, 170}}, 1},
    {"LiftedOutsideWithoutAMove", {{200, 200}, {400, 200}}, 0},
    {"DraggedOffAndLiftedThere", {{200, 200}, {400, 400}, {400, 400}}, 0},
    {"DraggedOffAndBack", {{200, 200}, {400, 400}, {210, 190}, {210, 190}}, 1},
    {"BeganOutside", {{400, 200}, {200, 200}, {200, 200}}, 0},
};

class GestureTest : public MenuTest, public ::testing::WithParamInterface<Gesture> {};

TEST_P(GestureTest, FiresOnlyWhenPressedAndReleasedOnTheButton) {
    MenuItemSprite* item = button();
    const auto& path = GetParam().path;
    press(path.front().x, path.front().y);
    // Only the points between the first and last become moves. A two-point path therefore lifts at
    // a new place with no move before it, which checks that the lift position itself is tested.
    for (std::size_t i = 1; i + 1 < path.size(); ++i) drag(path[i].x, path[i].y);
    lift(path.back().x, path.back().y);
    EXPECT_EQ(taps_, GetParam().taps);
    if (taps_) {
        EXPECT_EQ(sender_, item);
    }
    // Whether it fired or not, the gesture must leave no highlight behind.
    EXPECT_FALSE(item->isSelected());
}

INSTANTIATE_TEST_SUITE_P(Menu, GestureTest, ::testing::ValuesIn(kGestures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, ButtonIsSelectedOnlyWhileTheFingerIsOnIt) {
    MenuItemSprite* item = button();
    press(200, 200);
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(menu_->selectedItem(), item);
    // Leaving the button clears the menu's selected item too, but the menu still follows the
    // finger, so the later return can select it again.
    drag(400, 400);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(menu_->selectedItem(), nullptr);
    drag(200, 200);
    EXPECT_TRUE(item->isSelected());
}

TEST_F(MenuTest, ItemRectsAreInTheMenusOwnSpace) {
    // The item stays at (200, 200) inside the menu, and the menu's offset of (300, -100) puts it
    // at (500, 100) on screen. The first tap uses the item's local numbers and must miss.
    button(Vec2(300, -100));
    press(200, 200);
    lift(200, 200);
    EXPECT_EQ(taps_, 0);
    press(500, 100);
    lift(500, 100);
    EXPECT_EQ(taps_, 1);
}

TEST_F(MenuTest, HiddenOrDisabledButtonsTakeNoTouch) {
    MenuItemSprite* item = button();
    // The first pass is hidden but enabled, the second visible but disabled, so each state has to
    // block the touch by itself.
    for (bool hide : {true, false}) {
        item->setVisible(!hide);
        item->setEnabled(hide);
        press(200, 200);
        lift(200, 200);
    }
    EXPECT_EQ(taps_, 0);
}

TEST_F(MenuTest, SecondFingerCannotWorkAMenuAlreadyHeld) {
    button();
    press(200, 200, 1);
    // This calls the menu directly to see its refusal, so the point has to be converted to view
    // coordinates by hand. The same finger is then sent through the director to show that its lift
    // neither fires the button nor ends the first finger's hold.
    EXPECT_FALSE(
        menu_->touchBegan(engine::Touch::create(2, director().convertToView(Vec2(200, 200)))));
    press(200, 200, 2);
    lift(200, 200, 2);
    EXPECT_EQ(taps_, 0);
    lift(200, 200, 1);
    EXPECT_EQ(taps_, 1);
}

TEST_F(MenuTest, CallbackRemovingTheMenuRunsSafely) {
    MenuItemSprite* item = button();
    item->setCallback([this](Ref*) {
        ++taps_;
        // The scene lets go of the menu while the menu is still handling the lift, so the menu has
        // to survive until its callback returns.
        menu_->removeFromParent();
    });
    press(200, 200);
    lift(200, 200);
    EXPECT_EQ(taps_, 1);
    // Read before frame(), because a removed node may be freed when a frame ends.
    EXPECT_EQ(menu_->getParent(), nullptr);
    frame();
}

// --- the picture of a button ------------------------------------------------------------------

TEST_F(MenuTest, ButtonImagesSitAtTheLowerLeftAndKeepTheirOffsets) {
    Node* normal = box(40, 20);
    // The button takes its size from the scaled picture: 40 x 20 at scale 2 gives 80 x 40.
    normal->setScale(2);
    Node* pressed = box(40, 20, Vec2(3, -2));
    MenuItemSprite* item = MenuItemSprite::create(normal, pressed);
    EXPECT_EQ(item->getContentSize(), Size(80, 40));
    EXPECT_EQ(normal->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(pressed->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(pressed->getPosition(), Vec2(3, -2));
    EXPECT_EQ(normal->getParent(), item);
    EXPECT_EQ(pressed->getParent(), item);
}

TEST_F(MenuTest, AOnePictureButtonSinksWhileHeldAndComesBackWhenLetGo) {
    Node* normal = box(100, 60, Vec2(4, 2));
    normal->setColor(engine::Color3B(200, 100, 50));
    // With no pressed image the normal one has to show the held state itself, by changing its
    // colour and scale.
    MenuItemSprite* item = MenuItemSprite::create(normal, nullptr);
    item->setPosition(200, 200);
    menu_ = Menu::createWithItems({item});
    scene_->addChild(menu_);

    press(200, 200);
    // Darker and a little smaller, still centred where it was.
    EXPECT_LT(normal->getColor().r, 200);
    EXPECT_LT(normal->getColor().g, 100);
    EXPECT_LT(normal->getScaleX(), 1.0f);
    const engine::Rect held = normal->boundingBox();
    // The picture's lower left is at (4, 2) and it measures 100 x 60, so its centre is (54, 32).
    // It is anchored at that corner, so shrinking alone would pull the centre down and left; the
    // position has to move as well.
    EXPECT_NEAR(held.midX(), 4 + 50, 1e-3);
    EXPECT_NEAR(held.midY(), 2 + 30, 1e-3);
    // The button's own box, which takes the touches, does not shrink.
    EXPECT_EQ(item->getContentSize(), Size(100, 60));

    drag(400, 400);  // off the button: it comes back at once
    // Compared exactly, so the saved values must come back without rounding left over from
    // scaling.
    EXPECT_EQ(normal->getColor(), engine::Color3B(200, 100, 50));
    EXPECT_EQ(normal->getScaleX(), 1.0f);
    EXPECT_EQ(normal->getPosition(), Vec2(4, 2));
    // A second hold starts from the restored look; if changes piled up, the final checks after the
    // lift would fail.
    drag(200, 200);
    EXPECT_LT(normal->getScaleX(), 1.0f);
    lift(200, 200);
    EXPECT_EQ(normal->getColor(), engine::Color3B(200, 100, 50));
    EXPECT_EQ(normal->getScaleX(), 1.0f);
    EXPECT_EQ(normal->getPosition(), Vec2(4, 2));
}

struct Look {
    const char* name;
    bool withPressed, withDisabled, selected, enabled;
    int shown;  // 0 normal, 1 pressed, 2 disabled
};

void PrintTo(const Look& l, std::ostream* os) {
    *os << l.name;
}

// A missing picture falls back to the normal one: a selected button without a pressed image shows
// image 0, and so does a disabled one without a disabled image.
const Look kLooks[] = {
    {"Idle", true, true, false, true, 0},
    {"Pressed", true, true, true, true, 1},
    {"PressedWithoutAPressedImage", false, true, true, true, 0},
    {"Disabled", true, true, false, false, 2},
    {"DisabledWithoutADisabledImage", true, false, false, false, 0},
};

class LookTest : public MenuTest, public ::testing::WithParamInterface<Look> {};

TEST_P(LookTest, ShowsExactlyOneImage) {
    const Look& l = GetParam();
    Node* images[3] = {box(10, 10), l.withPressed ? box(10, 10) : nullptr,
                       l.withDisabled ? box(10, 10) : nullptr};
    // The item joins no menu, so this reference keeps it and its images alive for the checks.
    engine::RefPtr<MenuItemSprite> item(MenuItemSprite::create(images[0], images[1], images[2]));
    item->setEnabled(l.enabled);
    if (l.selected) item->selected();
    // Absent images are skipped, and each present one must be visible exactly when its index
    // equals the expected one.
    for (int i = 0; i < 3; ++i) {
        if (images[i]) {
            EXPECT_EQ(images[i]->isVisible(), i == l.shown) << "image " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Menu, LookTest, ::testing::ValuesIn(kLooks),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the two-state toggle -------------------------------------------------------------------

TEST_F(MenuTest, ToggleSwitchesBeforeItsCallbackAndShowsOnlyTheCurrentItem) {
    // The two items differ in size so that the toggle's content size reveals which one is current.
    MenuItemSprite* on = MenuItemSprite::create(box(100, 60), nullptr);
    MenuItemSprite* off = MenuItemSprite::create(box(80, 50), nullptr);
    std::vector<int> seenIndex;
    MenuItemToggle* toggle = MenuItemToggle::create({on, off}, [&](Ref* sender) {
        // The sender is the toggle, not the inner item that was showing.
        auto* t = dynamic_cast<MenuItemToggle*>(sender);
        ASSERT_NE(t, nullptr);
        seenIndex.push_back(t->getSelectedIndex());
    });
    EXPECT_EQ(toggle->getSelectedIndex(), 0);
    EXPECT_EQ(toggle->getSelectedItem(), on);
    EXPECT_EQ(toggle->getChildren().size(), 1u);
    EXPECT_EQ(toggle->getContentSize(), Size(100, 60));

    toggle->setPosition(200, 200);
    scene_->addChild(Menu::createWithItems({toggle}));
    // Starting at index 0, three taps give 1, 0, 1 as seen from inside the callback, so the switch
    // comes first. The point (200, 200) lies within both sizes.
    for (int i = 0; i < 3; ++i) {
        press(200, 200);
        lift(200, 200);
    }
    EXPECT_EQ(seenIndex, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(toggle->getSelectedItem(), off);
    ASSERT_EQ(toggle->getChildren().size(), 1u);
    EXPECT_EQ(toggle->getChildren()[0], off);
    EXPECT_EQ(toggle->getContentSize(), Size(80, 50));
    EXPECT_EQ(off->getParent(), toggle);
    // The item not shown is detached from the toggle rather than merely hidden.
    EXPECT_EQ(on->getParent(), nullptr);

    toggle->setSelectedIndex(0);
    EXPECT_EQ(toggle->getChildren()[0], on);
    EXPECT_EQ(seenIndex.size(), 3u);  // setting the index is silent
}

}  // namespace
}  // namespace core
