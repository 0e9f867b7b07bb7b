/*
 * Checks labels drawn with a system font, first through LabelTTF and then on the SDL font renderer
 * itself. The label tests look at size, pixels and quads, and do not depend on exact glyph shapes.
 * The renderer test compares two ways of drawing the same text, one from cached glyphs and one
 * whole, which must agree to the last byte.
 */
#include <string>

#include "engine/backend/sdl_resources.h"
#include "res_support.h"

namespace res {
namespace {

using engine::LabelTTF;

class SystemFontTest : public core::CoreTest {};

TEST_F(SystemFontTest, RendersWhiteTextSizedByItsContent) {
    LabelTTF* label = LabelTTF::create("  0%", "Arial", 15);
    ASSERT_NE(label, nullptr);
    // A copy, to compare with after setString has changed the label.
    const engine::Size narrow = label->getContentSize();
    EXPECT_GT(narrow.width, 0);
    EXPECT_GT(narrow.height, 0);
    ASSERT_NE(label->getTexture(), nullptr);
    EXPECT_EQ(label->getTexture()->pixelsWide(), int(narrow.width));

    // Only white (at any coverage) is ever drawn: the node's colour tints it.
    bool inked = false;
    const auto& px = label->getTexture()->pixels();
    // Four bytes a pixel with alpha last. Pixels of zero alpha are skipped, as their colour is
    // never seen.
    for (std::size_t i = 0; i < px.size(); i += 4) {
        if (px[i + 3] == 0) continue;
        inked = true;
        // The AND of three bytes is 255 only if each of them is 255.
        ASSERT_EQ(px[i] & px[i + 1] & px[i + 2], 255) << "pixel " << i / 4;
    }
    EXPECT_TRUE(inked);

    label->setString("100%");
    EXPECT_EQ(label->getString(), "100%");
    EXPECT_GT(label->getContentSize().width, narrow.width);
    // The height comes out the same for both texts, so a counter does not jump as its digits
    // change.
    EXPECT_EQ(label->getContentSize().height, narrow.height);
}

TEST_F(SystemFontTest, EmptyTextIsAnEmptyPictureNotAFailure) {
    LabelTTF* label = LabelTTF::create("", "Arial", 30);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize().width, 0);
    QuadLog out;
    label->draw(out, engine::AffineTransform::identity(), 255);
    EXPECT_TRUE(out.quads.empty());

    label->setString("Round 1");
    EXPECT_GT(label->getContentSize().width, 0);
    label->draw(out, engine::AffineTransform::identity(), 255);
    // The log still holds whatever the first draw added, so a total of 1 also confirms that the
    // empty label drew nothing.
    EXPECT_EQ(out.quads.size(), 1u);
}

// A changing number is put together from glyphs rasterised once, into exactly the picture
// SDL_ttf draws for the whole text; other text, and a kerned pair, is drawn whole.
TEST_F(SystemFontTest, NumbersComeFromCachedGlyphsPixelForPixel) {
    // An instance of its own, so no other label adds to its count of composed texts.
    engine::SdlSystemFonts fonts;
    std::vector<std::string> numbers = {"  0%", "1:15.500", "  48.125", "10:00.250", "0 0"};
    for (int percent = 0; percent <= 100; ++percent)
        numbers.push_back(std::to_string(percent) + "%");
    numbers.push_back("11:11.111");
    for (int points : {15, 22, 30}) {
        for (const std::string& text : numbers) {
            SCOPED_TRACE(text + " at " + std::to_string(points));
            engine::Picture composed, whole;
            std::string error;
            const std::uint64_t before = fonts.composedTexts();
            ASSERT_TRUE(fonts.render("Arial", points, text, &composed, &error)) << error;
            // Liberation Sans kerns "11" alone among these: that pair is drawn whole.
            EXPECT_EQ(fonts.composedTexts(), before + (text.find("11") == std::string::npos));
            ASSERT_TRUE(fonts.renderWhole("Arial", points, text, &whole, &error)) << error;
            EXPECT_EQ(composed.width, whole.width);
            EXPECT_EQ(composed.height, whole.height);
            // Compared as a bool, so that a mismatch does not print both pictures byte by byte.
            EXPECT_TRUE(composed.rgba == whole.rgba);
        }
    }
    engine::Picture words;
    std::string error;
    const std::uint64_t before = fonts.composedTexts();
    ASSERT_TRUE(fonts.render("Arial", 30, "Round 1", &words, &error)) << error;
    // Letters take the whole-text path, so the count stays where it was.
    EXPECT_EQ(fonts.composedTexts(), before);
}

}  // namespace
}  // namespace res
