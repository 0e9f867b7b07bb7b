/*
 * Checks VQSceneMgr, which turns a list of layout items into pictures and buttons on a node and
 * traces code snippets for them. The prefix of an image name decides what is built and how many
 * following items belong to it. Pictures go straight onto the node, while buttons are gathered in
 * one menu that is added at the end, so a failed build leaves pictures but no menu. Tests make
 * items with list(), pass a range to build() and inspect the node, the recorded senders and the
 * trace. The last two tests cover the two forms of adjustNode directly.
 */
#include <string>
#include <vector>

#include "app/game_application.h"
#include "layout/image_lookup.h"
#include "layout/vq_scene_mgr.h"
#include "shell_fixture.h"

namespace {

using VQEngine::LayoutList;
using VQEngine::VQSceneMgr;

// In the order in which they are traced; one test searches for them one after the other and relies
// on it.
const char* const kHeaders[] = {
    "\n** Node Tag Definition, paste in interface **\n\n",
    "\n** Function Definition, paste in interface **\n\n",
    "\n** Redirection Logic, paste inside redirector function **\n\n",
    "\n** Function Implementation, paste in implementation **\n\n",
    "\n** Redirection logic for sprite buttons, Paste in Touches Began **\n\n",
    "\n** Invisible Logic, Paste in Touches End **\n\n",
};

// Supplies a node to build on and a callback that records which controls report to it.
class SceneMgr : public ShellTest {
  protected:
    void SetUp() override {
        // The base fixture comes first, because the layer needs a running engine.
        ShellTest::SetUp();
        node_ = engine::Layer::create();
    }

    static void addFrame(const std::string& name, int w, int h) {
        engine::Texture* texture = engine::Texture::createFromPixels(
            w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4, 255));
        engine::SpriteFrameCache::instance().addSpriteFrame(
            engine::SpriteFrame::create(texture, engine::Rect(0, 0, float(w), float(h)), false,
                                        engine::Vec2(), engine::Size(float(w), float(h))),
            name);
    }

    // Items given in layout points, converted as a screen converts them.
    static LayoutList list(const std::vector<std::tuple<const char*, float, float>>& entries) {
        LayoutList items;
        for (const auto& [name, x, y] : entries) {
            // The frame is cached without folders because lookup drops them, while the item keeps
            // the full name. Each picture is 40 by 20.
            addFrame(VQEngine::fileNameOf(name), 40, 20);
            items.emplace_back(GameApplication::getItem(name, x, y));
        }
        VQEngine::convertToDesignUnits(items, 960);
        return items;
    }

    // Builds the items from start up to, but not including, end. The callback notes the sender's
    // tag and, for a toggle, the state it shows at that moment.
    void build(const LayoutList& items, int start, int end) {
        VQSceneMgr::initSpritesInNode(
            [this](engine::Ref* sender) {
                auto* node = static_cast<engine::Node*>(sender);
                senders_.push_back(node->getTag());
                if (auto* t = dynamic_cast<engine::MenuItemToggle*>(node)) {
                    toggleIndexSeen_ = t->getSelectedIndex();
                }
            },
            "TestScreen", node_, items, start, end);
    }

    engine::Node* menu() const { return node_->getChildByTag(VQSceneMgr::kMenuTag); }
    bool traced(const std::string& text) const { return trace_.find(text) != std::string::npos; }

    engine::RefPtr<engine::Layer> node_;
    std::vector<int> senders_;
    // Stays at -1 until a toggle has reported.
    int toggleIndexSeen_ = -1;
};

TEST_F(SceneMgr, EveryPrefixBuildsItsKindUnderTheIndexOfItsLastImage) {
    // The digit in a prefix is the number of images in the group. b3MixUp at 6 takes 7 and 8 with
    // it, the button gets tag 8 and the next item looked at is 9. The bi images pair up instead as
    // visible and hidden, each with a tag of its own.
    const LayoutList items = list({
        {"imBack.png", 10, 20},               // 0 picture
        {"biStart.png", 30, 30},              // 1 sprite button, visible half
        {"biStartOn.png", 30, 30},            // 2 its hidden highlight
        {"b1Exit.png", 400, 5},               // 3 single-image button
        {"b2GoUp.png", 50, 60},               // 4 normal
        {"b2GoDown.png", 60, 70},             // 5 pressed, offset by (10, 10) points
        {"b3MixUp.png", 100, 100},            // 6 normal
        {"mixDown.png", 100, 100},            // 7 partners need no prefix
        {"mixOff.png", 100, 100},             // 8 disabled
        {"t2SoundOn.png", 8, 8},              // 9 first state
        {"t2SoundOff.png", 8, 8},             // 10 second state
        {"xxNote.png", 200, 200},             // 11 nothing
        {"art\\menus\\imLast.png", 300, 10},  // 12 picture, looked up without its folders
        {"biThird.png", 5, 5},                // 13 a third bi starts a new pair
    });
    build(items, 0, int(items.size()));

    // Pictures: on the node at z 0 under their own index, top-left on their point.
    struct PictureCase {
        int tag;
        bool visible;
    };
    for (const PictureCase& c : {PictureCase{0, true}, PictureCase{1, true}, PictureCase{2, false},
                                 PictureCase{12, true}, PictureCase{13, true}}) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node_->getChildByTag(c.tag));
        ASSERT_NE(sprite, nullptr) << c.tag;
        EXPECT_EQ(sprite->isVisible(), c.visible) << c.tag;
        EXPECT_EQ(sprite->getZOrder(), 0);
        EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2(0, 1));
    }
    // The point (10, 20) doubles to (20, 40), and y is counted from the bottom of the 640 high
    // window, so 640 - 40 = 600.
    EXPECT_EQ(node_->getChildByTag(0)->getPosition(), engine::Vec2(20, 600));
    EXPECT_EQ(static_cast<engine::Sprite*>(node_->getChildByTag(12))->getPictureName(),
              "imLast.png");
    // Images 3 to 10 belong to menu items and are not children of the node; 11 has an unknown
    // prefix and produces nothing.
    for (int absent : {3, 4, 5, 6, 7, 8, 9, 10, 11}) {
        EXPECT_EQ(node_->getChildByTag(absent), nullptr) << absent;
    }

    // Buttons: one menu, added last, at the origin, z = tag.
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(node_->getChildren().back().get(), menu());
    EXPECT_EQ(menu()->getZOrder(), 0);
    EXPECT_EQ(menu()->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(menu()->getAnchorPoint(), engine::Vec2(0, 0));
    std::vector<int> tags;
    for (const auto& child : menu()->getChildren()) {
        tags.push_back(child->getTag());
        EXPECT_EQ(child->getZOrder(), child->getTag());
    }
    EXPECT_EQ(tags, (std::vector<int>{3, 5, 8, 10}));

    auto* goButton = dynamic_cast<engine::MenuItemSprite*>(menu()->getChildByTag(5));
    ASSERT_NE(goButton, nullptr);
    // The normal image sets the button's place: (50, 60) doubles to (100, 120), and 640 - 120 =
    // 520.
    EXPECT_EQ(goButton->getPosition(), engine::Vec2(100, 520));
    EXPECT_EQ(goButton->getAnchorPoint(), engine::Vec2(0, 1));
    ASSERT_NE(goButton->getSelectedImage(), nullptr);
    // The two images lie 10 points apart both ways, which is 20 design units, measured from the
    // button and not from the window.
    EXPECT_EQ(goButton->getSelectedImage()->getPosition(), engine::Vec2(20, 20));

    auto* mixButton = dynamic_cast<engine::MenuItemSprite*>(menu()->getChildByTag(8));
    ASSERT_NE(mixButton, nullptr);
    EXPECT_NE(mixButton->getSelectedImage(), nullptr);
    EXPECT_NE(mixButton->getDisabledImage(), nullptr);

    auto* exitButton = dynamic_cast<engine::MenuItemSprite*>(menu()->getChildByTag(3));
    ASSERT_NE(exitButton, nullptr);
    // A button with one image has no pressed picture, so code that uses it must allow for null.
    EXPECT_EQ(exitButton->getSelectedImage(), nullptr);

    // Every control reports to the one redirector; the toggle has switched already.
    auto* toggle = dynamic_cast<engine::MenuItemToggle*>(menu()->getChildByTag(10));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->itemCount(), 2u);
    // The first state is showing before any press, which gives the value 1 seen in the callback
    // its meaning.
    EXPECT_EQ(toggle->getSelectedIndex(), 0);
    for (int tag : {3, 5, 8, 10})
        static_cast<engine::MenuItem*>(menu()->getChildByTag(tag))->activate();
    EXPECT_EQ(senders_, (std::vector<int>{3, 5, 8, 10}));
    // The toggle moves to its next state before it calls back, so a handler reads the new state
    // and not the old one.
    EXPECT_EQ(toggleIndexSeen_, 1);

    // The log names every visited item; b2 groups are named twice.
    EXPECT_TRUE(logged("imageNamezz : imBack.png"));
    EXPECT_TRUE(logged("imageNamezz : art\\menus\\imLast.png"));
    EXPECT_TRUE(logged("imageNamezzb2 : b2GoUp.png"));
    EXPECT_FALSE(logged("imageNamezz : b2GoDown.png"));

    // Snippets: tag lines per visited item, handlers for buttons and sprite pairs.
    for (const char* line :
         {"#define kTag_imBack\t0\n", "#define kTag_b2GoUp\t4\n", "#define kTag_xxNote\t11\n",
          "#define kTag_imLast\t12\n", "if (tag==5) B2GoUp(button);\n",
          "if (tag==10) T2SoundOn(button);\n", "if (tag==3) B1Exit(button);\n",
          "void B3MixUp(engine::Ref* button);\n", "void BiStartOn();\n",
          "void TestScreen::B2GoUp(engine::Ref* button)", "DEBUG: Opt: ",
          "void TestScreen::BiStartOn()", "Do something here ", "strFile: imBack.png\n",
          "strFile: b2GoDown.png\n", "btnDown: ", "spriteFrameby: imLast.png", "node address : "}) {
        // Handler names are the name of the group's first image with a capital letter and no
        // extension. The branch for b2GoUp tests 5, the tag the finished button carries.
        EXPECT_TRUE(traced(line)) << line;
    }
    // Partner images are consumed with their group and not visited, so they get no tag line.
    EXPECT_FALSE(traced("kTag_b2GoDown"));
    EXPECT_FALSE(traced("kTag_mixDown"));
    std::size_t at = 0;
    for (const char* header : kHeaders) {
        // Each search starts where the previous header was found, so headers in the wrong order
        // fail as well as missing ones.
        at = trace_.find(header, at);
        ASSERT_NE(at, std::string::npos) << header;
    }
    EXPECT_TRUE(loggedContaining("** Node Tag Definition, paste in interface **"));
}

TEST_F(SceneMgr, AGroupRunningPastTheEndLeavesNoButtonsButKeepsEarlierPictures) {
    const LayoutList items = list({
        {"imBack.png", 0, 0},
        {"b1Exit.png", 10, 10},
        {"imLogo.png", 20, 20},
        {"b2GoUp.png", 50, 60},
    });
    // b2GoUp at index 3 needs a partner at index 4, which is already the end.
    build(items, 0, 4);

    EXPECT_TRUE(traced("Error, next image is greater than end index\n"));
    EXPECT_NE(node_->getChildByTag(0), nullptr);
    EXPECT_NE(node_->getChildByTag(2), nullptr);
    // Even the valid b1Exit is lost, because the menu that holds it would have been added after
    // the last item.
    EXPECT_EQ(menu(), nullptr);
    EXPECT_EQ(node_->getChildren().size(), 2u);
    for (const char* header : kHeaders) EXPECT_FALSE(traced(header));
}

TEST_F(SceneMgr, ARangeThatEndsInsideAGroupFailsTheSameWay) {
    const LayoutList items = list({{"imBack.png", 0, 0}, {"t2On.png", 1, 1}, {"t2Off.png", 1, 1}});
    // The limit is the end of the range, not of the list: t2Off exists at index 2, but the range
    // stops before it.
    build(items, 0, 2);
    EXPECT_TRUE(traced("Error, next image is greater than end index\n"));
    EXPECT_EQ(menu(), nullptr);
}

TEST_F(SceneMgr, AnEmptyRangeStillAddsAnEmptyMenuAndWritesTheHeaders) {
    const LayoutList items = list({{"imBack.png", 0, 0}, {"b1Exit.png", 10, 10}});
    // With start equal to end no item is visited, and this counts as success, not as an error.
    build(items, 1, 1);

    ASSERT_EQ(node_->getChildren().size(), 1u);
    EXPECT_EQ(node_->getChildren().front()->getTag(), VQSceneMgr::kMenuTag);
    EXPECT_TRUE(menu()->getChildren().empty());
    for (const char* header : kHeaders) EXPECT_TRUE(traced(header)) << header;
    EXPECT_FALSE(traced("#define"));
}

TEST_F(SceneMgr, APartOfTheListKeepsListIndexesAsTags) {
    const LayoutList items =
        list({{"imBack.png", 0, 0}, {"imLogo.png", 0, 0}, {"b1Exit.png", 0, 0}});
    // Tags count from the start of the list and not of the range, so b1Exit gets 2 although it is
    // the second item built.
    build(items, 1, 3);
    EXPECT_EQ(node_->getChildByTag(0), nullptr);
    EXPECT_NE(node_->getChildByTag(1), nullptr);
    ASSERT_NE(menu(), nullptr);
    EXPECT_NE(menu()->getChildByTag(2), nullptr);
}

TEST_F(SceneMgr, PlacementModesPutTheTopLeftCornerOnThePoint) {
    struct ModeCase {
        int mode;
        engine::Vec2 anchor, position;
    };
    // The node measures 100 by 50 at scale 2, so 200 by 100. The point (10, 20) is used
    // unconverted, and its top edge is at 640 - 20 = 620. The right edge is then at 210, the
    // bottom at 520 and the centre at (110, 570); each mode moves the anchor there and leaves the
    // picture where it is.
    const ModeCase cases[] = {
        {VQSceneMgr::kPlaceTopLeft, {0, 1}, {10, 620}},
        {VQSceneMgr::kPlaceTopRight, {1, 1}, {210, 620}},
        {VQSceneMgr::kPlaceBottomLeft, {0, 0}, {10, 520}},
        {VQSceneMgr::kPlaceBottomRight, {1, 0}, {210, 520}},
        {VQSceneMgr::kPlaceCentre, {0.5f, 0.5f}, {110, 570}},
        {4, {0.25f, 0.75f}, {-1, -1}},  // unknown: untouched
    };
    engine::RefPtr<VQEngine::VQLayoutItem> item = GameApplication::getItem("imA.png", 10, 20);
    for (const ModeCase& c : cases) {
        engine::RefPtr<engine::Node> node = engine::Node::create();
        node->setContentSize(engine::Size(100, 50));
        node->setScale(2);
        // Start values that none of the five modes produces, so an untouched node can be told from
        // a placed one.
        node->setAnchorPoint(engine::Vec2(0.25f, 0.75f));
        node->setPosition(-1, -1);
        VQSceneMgr::adjustNode(node, item, c.mode, engine::Size(960, 640));
        EXPECT_EQ(node->getAnchorPoint(), c.anchor) << c.mode;
        EXPECT_EQ(node->getPosition(), c.position) << c.mode;
        // Whatever the mode, the top-left corner is on the point.
        if (c.mode != 4) {
            EXPECT_EQ(node->boundingBox().minX(), 10) << c.mode;
            EXPECT_EQ(node->boundingBox().maxY(), 620) << c.mode;
        }
    }
}

TEST_F(SceneMgr, PressedOffsetIsTheDifferenceOfTheTwoPointsUnlessFlagged) {
    engine::RefPtr<VQEngine::VQLayoutItem> normal = GameApplication::getItem("b2A.png", 402, 230);
    engine::RefPtr<VQEngine::VQLayoutItem> pressed = GameApplication::getItem("b2B.png", 426, 252);
    engine::RefPtr<engine::Node> node = engine::Node::create();

    // Runs on the new node first, since the unflagged call below changes both position and anchor.
    VQSceneMgr::adjustNode(node, pressed, normal, 1);
    EXPECT_EQ(node->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(node->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));

    VQSceneMgr::adjustNode(node, pressed, normal);
    // Pressed minus normal: 426 - 402 = 24 and 252 - 230 = 22. Swapping the two items would turn
    // the signs around.
    EXPECT_EQ(node->getPosition(), engine::Vec2(24, 22));
    EXPECT_EQ(node->getAnchorPoint(), engine::Vec2(0, 1));
}

}  // namespace
