/*
 * Checks the steps from layout data to sprites: making items, converting their points to design
 * units, stripping folders from image names and finding the picture. Conversion changes the items
 * in place, so each list here is converted once. Lookup tries the frame cache before image files,
 * which is why one test plants a frame under a name of its own.
 */
#include <string>
#include <vector>

#include "app/game_application.h"
#include "layout/device_detection.h"
#include "layout/image_lookup.h"
#include "layout/vq_layout_item.h"
#include "shell_fixture.h"

namespace {

using VQEngine::LayoutList;

// Caches a plain w by h picture under the given name. The pixel buffer needs four bytes per pixel,
// and the cast to size_t comes first so that the product is not computed as int.
void addFrame(const std::string& name, int w, int h) {
    engine::Texture* texture = engine::Texture::createFromPixels(
        w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4, 200));
    engine::SpriteFrameCache::instance().addSpriteFrame(
        engine::SpriteFrame::create(texture, engine::Rect(0, 0, float(w), float(h)), false,
                                    engine::Vec2(), engine::Size(float(w), float(h))),
        name);
}

class LayoutItems : public ShellTest {};

TEST_F(LayoutItems, GetItemTakesLayoutPointsThatConvertToDesignUnits) {
    LayoutList items = {GameApplication::getItem("b2HowUpMMIPhone.png", 64, 129),
                        GameApplication::getItem("imCrew.png", 0, 320)};
    EXPECT_EQ(items[0]->imageName, "b2HowUpMMIPhone.png");
    EXPECT_EQ(items[0]->left, 64);
    EXPECT_EQ(items[0]->top, 129);

    // At a width of 960 a layout point is worth two design units, so (64, 129) becomes (128, 258).
    VQEngine::convertToDesignUnits(items, 960);
    EXPECT_EQ(items[0]->left, 128);
    EXPECT_EQ(items[0]->top, 258);
    EXPECT_EQ(items[1]->top, 640);

    // A wider window centres the layout but never moves it vertically.
    LayoutList wide = {GameApplication::getItem("imCrew.png", 10, 10)};
    // The extra width is split evenly: (1136 - 960) / 2 = 88 is added to the doubled left value,
    // while top is just doubled.
    VQEngine::convertToDesignUnits(wide, 1136);
    EXPECT_EQ(wide[0]->left, 20 + 88);
    EXPECT_EQ(wide[0]->top, 20);
}

TEST_F(LayoutItems, ANewItemIsEmptyAtTheOrigin) {
    engine::RefPtr<VQEngine::VQLayoutItem> item = VQEngine::VQLayoutItem::create();
    EXPECT_EQ(item->imageName, "");
    EXPECT_EQ(item->left, 0);
    EXPECT_EQ(item->top, 0);
}

TEST_F(LayoutItems, FoldersBeforeTheFileNameAreDropped) {
    EXPECT_EQ(VQEngine::fileNameOf("art\\menus\\imLogo.png"), "imLogo.png");
    EXPECT_EQ(VQEngine::fileNameOf("imLogo.png"), "imLogo.png");
    // A name that ends in a separator has no file part and gives an empty string.
    EXPECT_EQ(VQEngine::fileNameOf("art\\"), "");
}

TEST_F(LayoutItems, SpritesComeFromCachedFramesThenFromFiles) {
    addFrame("imFramed.png", 30, 12);

    engine::RefPtr<engine::Sprite> framed = VQEngine::createSpriteByName("imFramed.png");
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->getContentSize(), engine::Size(30, 12));
    EXPECT_EQ(framed->getPictureName(), "imFramed.png");
    // An exact match, so the lookup traced the frame and nothing else.
    EXPECT_EQ(trace_, "spriteFrameby: imFramed.png");

    engine::RefPtr<engine::Sprite> fromFile = VQEngine::createSpriteByName("imStock2.png");
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->getPictureName(), "imStock2.png");

    // A name found neither as a frame nor as a file gives null, which callers have to check.
    EXPECT_EQ(VQEngine::createSpriteByName("imNowhere.png"), nullptr);
}

TEST(DeviceDetectionTest, AlwaysTheLargeScreenLayout) {
    EXPECT_FALSE(DeviceDetection::isIPhone());
}

}  // namespace
