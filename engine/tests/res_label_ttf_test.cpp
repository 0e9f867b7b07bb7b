#include <string>

#include "res_support.h"

namespace res {
namespace {

using engine::LabelTTF;

class SystemFontTest : public core::CoreTest {};

TEST_F(SystemFontTest, RendersWhiteTextSizedByItsContent) {
    LabelTTF* label = LabelTTF::create("  0%", "Arial", 15);
    ASSERT_NE(label, nullptr);
    const engine::Size narrow = label->getContentSize();
    EXPECT_GT(narrow.width, 0);
    EXPECT_GT(narrow.height, 0);
    ASSERT_NE(label->getTexture(), nullptr);
    EXPECT_EQ(label->getTexture()->pixelsWide(), int(narrow.width));

    // Only white (at any coverage) is ever drawn: the node's colour tints it.
    bool inked = false;
    const auto& px = label->getTexture()->pixels();
    for (std::size_t i = 0; i < px.size(); i += 4) {
        if (px[i + 3] == 0) continue;
        inked = true;
        ASSERT_EQ(px[i] & px[i + 1] & px[i + 2], 255) << "pixel " << i / 4;
    }
    EXPECT_TRUE(inked);

    label->setString("100%");
    EXPECT_EQ(label->getString(), "100%");
    EXPECT_GT(label->getContentSize().width, narrow.width);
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
    EXPECT_EQ(out.quads.size(), 1u);
}

}  // namespace
}  // namespace res
