#include <string>

#include "engine/text_clusters.h"
#include "res_support.h"

namespace res {
namespace {

using engine::LabelBMFont;
using engine::Size;

// 'A' and 'B' with different offsets, a space glyph, and a kerning pair A-B.
const std::string kHeader =
    "info face=\"Test Face\" size=16 bold=0 italic=0 padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=16 base=12 scaleW=32 scaleH=32 pages=1 packed=0\n";
const std::string kPage = "page id=0 file=\"font.png\"\n";
// In tests an 'A' moves the pen on by 10, a 'B' by 7 and a space by 5; "AB" is drawn 2 closer.
// Changing a number here changes the expected sizes in several tests.
const std::string kChars =
    "chars count=3\n"
    "char id=65 x=0 y=0 width=8 height=10 xoffset=1 yoffset=2 xadvance=10 page=0 chnl=15\n"
    "char id=66 x=8 y=0 width=6 height=10 xoffset=0 yoffset=4 xadvance=7 page=0 chnl=15\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-2\n";

class BitmapFontTest : public ResourceTest {
  protected:
    void SetUp() override {
        ResourceTest::SetUp();
        // Opaque white and 32 x 32, the same size as scaleW and scaleH in the header.
        writePng(asset("font.png"), 32, 32, [](int, int) { return 0xffffffffu; });
    }
    LabelBMFont* label(const std::string& text,
                       const std::string& font = kHeader + kPage + kChars) {
        // Every call writes to the same file name, so a test should ask for one font and then
        // change the label's text.
        writeText(asset("test.fnt"), font);
        return LabelBMFont::create(text, "test.fnt");
    }
};

struct SizeCase {
    const char* text;
    Size size;
};

TEST_F(BitmapFontTest, ContentSizeFollowsAdvancesKerningAndLines) {
    // The width is that of the widest line and the height is 16 a line. "A\nAB" is therefore 15
    // wide, not 25, and the break at the end of "AB\nA\n" opens a third line for 48. Kerning
    // depends on order, so "BA" gets none. "A?A" is 10 + 4 + 10, and empty text still has one
    // line.
    const SizeCase cases[] = {
        {"A", {10, 16}},
        {"AB", {10 - 2 + 7, 16}},
        {"BA", {7 + 10, 16}},
        {"A B", {10 + 5 + 7, 16}},
        {"A\nAB", {15, 32}},
        {"AB\nA\n", {15, 48}},
        // A character the font lacks, with no replacement glyph in the font either, still
        // leaves a gap the width of a missing space (a quarter line).
        {"A?A", {24, 16}},
        {"", {0, 16}},
    };
    // One label takes all the texts in turn, so each size must be computed afresh with nothing
    // left from the text before.
    LabelBMFont* l = label("");
    ASSERT_NE(l, nullptr);
    for (const SizeCase& c : cases) {
        l->setString(c.text);
        EXPECT_EQ(l->getContentSize(), c.size) << '"' << c.text << '"';
        EXPECT_EQ(l->getString(), c.text);
    }
}

TEST_F(BitmapFontTest, GlyphQuadsSitAtTheirOffsetsBelowEachLineTop) {
    LabelBMFont* l = label("AB\nA");
    ASSERT_NE(l, nullptr);
    l->setColor(engine::Color3B(255, 0, 0));
    QuadLog out;
    l->draw(out, engine::AffineTransform::identity(), 200);
    // The line break draws nothing: three letters, three quads.
    ASSERT_EQ(out.quads.size(), 3u);

    // For the first 'A', left is its offset 1 and right is 1 + 8; top is 32 - 2 = 30 and bottom 30
    // - 10 = 20. The 'B' starts with the pen at 10 - 2 = 8, and its offset of 4 puts its top at
    // 28.
    struct Box {
        float left, bottom, right, top;
    };
    // Two lines of 16: the first line's top is y = 32, the second's y = 16.
    const Box expected[] = {{1, 20, 9, 30}, {8, 18, 14, 28}, {1, 4, 9, 14}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const engine::Quad& q = out.quads[i];
        EXPECT_EQ(q.color, engine::Color4B(255, 0, 0, 200));
        // Corner 0 is the bottom left and corner 3 the top right.
        EXPECT_EQ(q.corners[0].x, expected[i].left);
        EXPECT_EQ(q.corners[0].y, expected[i].bottom);
        EXPECT_EQ(q.corners[3].x, expected[i].right);
        EXPECT_EQ(q.corners[3].y, expected[i].top);
    }
    // 'A' comes from the page's top-left 8 x 10 pixels, v running down the page.
    EXPECT_FLOAT_EQ(out.quads[0].corners[0].u, 0);
    EXPECT_FLOAT_EQ(out.quads[0].corners[0].v, 10.0f / 32);
    EXPECT_FLOAT_EQ(out.quads[0].corners[3].u, 8.0f / 32);
    EXPECT_FLOAT_EQ(out.quads[0].corners[3].v, 0);
}

TEST_F(BitmapFontTest, GlyphOutsideThePageIsReportedAndLeftOut) {
    LogCapture log;
    // The glyph would span x = 30 to 38 on a page 32 wide.
    LabelBMFont* l = label("ACA", kHeader + kPage + kChars +
                                      "char id=67 x=30 y=0 width=8 height=10 xadvance=9 page=0\n");
    ASSERT_NE(l, nullptr);
    // The bad glyph's own advance of 9 is dropped with it: the gap is the 4 of a lacking
    // character, giving 24 and not 29.
    EXPECT_EQ(l->getContentSize(), Size(24, 16));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("test.fnt"), std::string::npos) << log.lines[0];
}

TEST_F(BitmapFontTest, ALackingCharacterShowsTheReplacementGlyphAndALongLineIsCut) {
    // U+FFFD in the font: anything it lacks is drawn with it ("é" is two bytes, one glyph).
    LabelBMFont* l = label(
        "A\xC3\xA9"
        "A",
        kHeader + kPage + kChars +
            "char id=65533 x=16 y=0 width=9 height=10 xadvance=11 page=0\n"
            "char id=46 x=26 y=0 width=2 height=2 xadvance=3 page=0\n");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getContentSize(), Size(10 + 11 + 10, 16));
    QuadLog out;
    l->draw(out, engine::AffineTransform::identity(), 255);
    ASSERT_EQ(out.quads.size(), 3u);
    // Quad 1 stands for the two-byte character, and its left edge at 16 / 32 is where the
    // replacement glyph lies on the page.
    EXPECT_FLOAT_EQ(out.quads[1].corners[0].u, 16.0f / 32);

    struct FitCase {
        const char* text;
        float width;
        const char* shown;
    };
    // A dot advances 3, so "..." takes 9. With a limit of 30, 21 is left for text and two 'A's fit
    // in 20. With 24, "AB" at 15 plus the dots fills the limit exactly. With 5 not even the dots
    // fit, and they are shown all the same.
    const FitCase cases[] = {
        {"AAA", 30, "AAA"},        // fits as it is
        {"AAAA", 30, "AA..."},     // cut, "..." (no ellipsis glyph) included in the width
        {"A\nB", 100, "A B"},      // one line: a break shows as a space
        {"A \tA", 100, "A  A"},    // every control character does
        {"AB AAAA", 24, "AB..."},  // no space left before the dots
        {"AAAA", 5, "..."},
    };
    for (const FitCase& c : cases) {
        l->setString(c.text);
        l->setMaxLineWidth(c.width);
        EXPECT_EQ(l->shownString(), c.shown) << '"' << c.text << '"';
        // The cut affects what is shown; the label still returns the text it was given.
        EXPECT_EQ(l->getString(), c.text);
        // The 9 allows for the last case, where the dots alone are wider than the limit.
        EXPECT_LE(l->getContentSize().width, std::max(c.width, 9.0f)) << '"' << c.text << '"';
        EXPECT_EQ(l->getContentSize().height, 16);
        // A width of 0 lifts the limit, and line breaks count as breaks again.
        l->setMaxLineWidth(0);
        EXPECT_EQ(l->shownString(), c.text);
    }
}

struct BadFontCase {
    // Goes into test.fnt as it stands.
    const char* name;
    std::string text;
};

// Joined from the font pieces during static initialisation, which runs from top to bottom within a
// file, so those pieces must stay defined above this table. Id 4294967361 is 2^32 + 65, and
// 1114112 is one past the last Unicode code point, 0x10FFFF.
const BadFontCase kBadFonts[] = {
    {"NoCommonLine", kPage + kChars},
    {"NoPage", kHeader + kChars},
    {"MissingPagePicture", kHeader + "page id=0 file=\"nowhere.png\"\n" + kChars},
    {"UnclosedQuote", kHeader + "page id=0 file=\"font.png\n" + kChars},
    {"WordForANumber", kHeader + kPage + "char id=65 x=zero y=0 width=8 height=10\n"},
    {"CharWithoutSize", kHeader + kPage + "char id=65 x=0 y=0\n"},
    {"ZeroLineHeight", "common lineHeight=0 base=0 scaleW=32 scaleH=32 pages=1\n" + kPage},
    // Nonsense numbers: an id past 32 bits would wrap onto 'A', a line height of 9.2e18.
    {"IdPast32Bits", kHeader + kPage + "char id=4294967361 x=0 y=0 width=8 height=10\n"},
    {"IdPastUnicode", kHeader + kPage + "char id=1114112 x=0 y=0 width=8 height=10\n"},
    {"HugeLineHeight",
     "common lineHeight=9200000000000000000 base=0 scaleW=32 scaleH=32 pages=1\n" + kPage},
    {"HugeGlyph", kHeader + kPage + "char id=65 x=0 y=0 width=8 height=4000000000\n"},
    {"HugeAdvance", kHeader + kPage + "char id=65 x=0 y=0 width=8 height=10 xadvance=99999999\n"},
    {"KerningPastUnicode",
     kHeader + kPage + kChars + "kerning first=4294967361 second=66 amount=1\n"},
};

// Takes the parameter through WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class BadFontTest : public BitmapFontTest, public ::testing::WithParamInterface<BadFontCase> {};

TEST_P(BadFontTest, GivesNoLabelAndOneLineNamingTheFont) {
    LogCapture log;
    EXPECT_EQ(label("AB", GetParam().text), nullptr);
    // Exactly one line: a font with a single fault must not set off a string of messages.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("test.fnt"), std::string::npos) << log.lines[0];
}

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Fonts, BadFontTest, ::testing::ValuesIn(kBadFonts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BitmapFontTest, MissingFontFileGivesNoLabel) {
    LogCapture log;
    // Calls create directly, since the `label` helper would write a font file first.
    EXPECT_EQ(LabelBMFont::create("AB", "absent.fnt"), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("absent.fnt"), std::string::npos) << log.lines[0];
}

// A combining accent is drawn over its letter without moving the pen: from its spacing form
// (U+00B4 here) when the font has no glyph of its own, centred on the letter and clear of its
// top. A cut never separates a letter from its accent.
TEST_F(BitmapFontTest, ACombiningAccentSitsOverItsLetter) {
    const std::string acute = "\xCC\x81";  // U+0301
    LabelBMFont* l = label("A" + acute + "B", kHeader + kPage + kChars +
                                                  "char id=180 x=16 y=0 width=4 height=3 "
                                                  "xoffset=2 yoffset=3 xadvance=6 page=0\n"
                                                  "char id=46 x=26 y=0 width=2 height=2 "
                                                  "xadvance=3 page=0\n");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getContentSize(), Size(10 - 2 + 7, 16));  // the accent adds no width
    QuadLog out;
    l->draw(out, engine::AffineTransform::identity(), 255);
    ASSERT_EQ(out.quads.size(), 3u);
    const engine::Quad& a = out.quads[0];
    const engine::Quad& accent = out.quads[1];
    // Centred on 'A' (x 1 to 9), its bottom above the A's top (y 14) rather than inside it.
    EXPECT_FLOAT_EQ((accent.corners[0].x + accent.corners[3].x) / 2,
                    (a.corners[0].x + a.corners[3].x) / 2);
    EXPECT_GT(accent.corners[0].y, a.corners[3].y);
    EXPECT_FLOAT_EQ(accent.corners[0].u, 16.0f / 32);

    // "A" + accent is one character: cut before it or after it, never between.
    l->setString("BA" + acute + "A");
    l->setMaxLineWidth(22);
    EXPECT_EQ(l->shownString(), "B...");
    l->setMaxLineWidth(26);
    EXPECT_EQ(l->shownString(), "BA" + acute + "...");
}

TEST(TextClusters, ACharacterIsWhatAReaderSeesAsOne) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t clusters;
    };
    const Case cases[] = {
        {"letters", "abc", 3},
        {"e and a combining acute", "e\xCC\x81", 1},
        {"a letter with two accents, then another",
         "a\xCC\x81\xCC\xA3"
         "b",
         2},
        {"thumbs up with a skin tone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 1},
        {"a family joined by ZWJ",
         "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 1},
        {"two flags", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", 2},
        {"three regional indicators", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9", 2},
        {"CR LF, then a letter", "\r\na", 2},
        {"an accent after a line break stays apart", "\n\xCC\x81", 2},
        {"a Hangul syllable and jamo", "\xED\x95\x9C\xE1\x84\x80\xE1\x85\xA1", 2},
        {"a stray byte",
         "\xFF"
         "a",
         2},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::clusterCount(c.text), c.clusters) << c.name;
}

}  // namespace
}  // namespace res
