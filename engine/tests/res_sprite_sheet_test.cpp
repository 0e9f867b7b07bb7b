/*
 * Loads small plist sheets, written on the fly beside one generated page picture, and checks what
 * SpriteFrameCache and Sprite make of them. The helpers build the page pixels and the plist text;
 * the fixture writes both to the test's folder, where the engine reads them back. One group of
 * cases checks the frame data and its release, another draws sprites and samples the page at the
 * emitted texture coordinates, and a third feeds in faulty sheets. A sheet has to be loaded before
 * a sprite can be created by frame name, since the name is looked up in the shared cache.
 */
#include <string>

#include "engine/sprite.h"
#include "res_support.h"

namespace res {
namespace {

using engine::Rect;
using engine::Size;
using engine::SpriteFrameCache;
using engine::Vec2;

// Grey fills the page outside both pictures, so a texture coordinate that strays off a frame
// matches none of the four corner colours.
constexpr std::uint32_t kRed = 0xff0000ff, kGreen = 0x00ff00ff, kBlue = 0x0000ffff,
                        kYellow = 0xffff00ff, kGrey = 0x808080ff;
constexpr int kPage = 16;
constexpr int kPictureW = 4, kPictureH = 2;

// The test picture, 4 x 2 pixels (y down): red and green across the top, blue and yellow
// across the bottom, so each corner has its own colour.
std::uint32_t picture(int x, int y) {
    const bool right = x >= kPictureW / 2, bottom = y >= kPictureH / 2;
    return bottom ? (right ? kYellow : kBlue) : (right ? kGreen : kRed);
}

// The page holds the picture as is at (0, 8) and turned a quarter clockwise at (8, 0),
// where it covers 2 x 4 pixels.
std::uint32_t page(int x, int y) {
    // Both branches turn a page pixel back into a picture pixel. In the turned copy page x runs up
    // the picture and page y runs along it: page (9,0) gives picture (0,0), red, so the top left
    // corner lands top right, and page (8,0) gives picture (0,1), blue.
    if (x < kPictureW && y >= 8 && y < 8 + kPictureH) return picture(x, y - 8);
    if (x >= 8 && x < 8 + kPictureH && y < kPictureW) return picture(y, kPictureH - 1 - (x - 8));
    return kGrey;
}

// The frame string is "{{x,y},{w,h}}" with the upright width and height even when rotated is true:
// "{{8,0},{4,2}}" then covers 2 x 4 page pixels. With an empty source the sourceSize key is left
// out, and the frame's own size is expected as its original size.
std::string frameEntry(const std::string& name, const std::string& frame, bool rotated,
                       const std::string& offset = "{0,0}", const std::string& source = "") {
    const std::string size =
        source.empty() ? "" : "<key>sourceSize</key><string>" + source + "</string>";
    return "<key>" + name + "</key><dict><key>frame</key><string>" + frame +
           "</string><key>offset</key><string>" + offset + "</string><key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") + size + "</dict>";
}

// The entries are joined as they are, without escaping, so names and page files must not contain
// XML markup characters.
std::string sheet(const std::string& frames, const std::string& pageFile = "page.png") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>frames</key><dict>" +
           frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>" +
           pageFile + "</string></dict></dict></plist>\n";
}

class SpriteSheetTest : public ResourceTest {
  protected:
    // The base has to run first: it creates the folder that asset() points into.
    void SetUp() override {
        ResourceTest::SetUp();
        writePng(asset("page.png"), kPage, kPage, page);
    }
    // The same file name is used on every call, so loading twice in one test counts as two reads
    // of one sheet.
    bool load(const std::string& plistText) {
        writeText(asset("sheet.plist"), plistText);
        return SpriteFrameCache::instance().addSpriteFramesWithFile("sheet.plist");
    }
};

TEST_F(SpriteSheetTest, ReadsFramesWithRotationTrimAndPageFromTheCache) {
    ASSERT_TRUE(load(sheet(frameEntry("plain.png", "{{0,8},{4,2}}", false) +
                           frameEntry("turned.png", "{{8,0},{4,2}}", true) +
                           frameEntry("trimmed.png", "{{0,12},{2,2}}", false, "{1,-1}", "{6,6}"))));
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    ASSERT_EQ(cache.size(), 3u);
    engine::SpriteFrame* turned = cache.spriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    // The rectangle keeps the upright 4 x 2 size from the sheet; only isRotated() tells that the
    // page area is 2 x 4.
    EXPECT_EQ(turned->getRect(), Rect(8, 0, 4, 2));
    EXPECT_EQ(turned->getOriginalSize(), Size(4, 2));
    // The page is found under the name the sheet gives it, and the frame shares that cached
    // texture instead of having its own copy.
    EXPECT_EQ(turned->getTexture(), engine::TextureCache::instance().textureForKey("page.png"));

    engine::SpriteFrame* trimmed = cache.spriteFrameByName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_FALSE(trimmed->isRotated());
    EXPECT_EQ(trimmed->getOffset(), Vec2(1, -1));
    EXPECT_EQ(trimmed->getOriginalSize(), Size(6, 6));
}

// Sampling the page half-way between each emitted corner and the quad's centre must find
// the colour the upright (and possibly mirrored) picture has in that corner.
struct UprightCase {
    const char* name;
    const char* frame;
    bool flipX, flipY;
    // Bottom row first, matching the order of the quad's corners. Positions have y up, so BL is at
    // (0,0), while the picture has y down and its bottom row is y = 1.
    std::uint32_t bl, br, tl, tr;
};

// A flip acts on the upright picture, not on the page axes. For the turned frame this matters:
// page x is the picture's vertical there, so flipping along the page would make FlipX exchange top
// and bottom instead of left and right.
const UprightCase kUpright[] = {
    {"Plain", "plain.png", false, false, kBlue, kYellow, kRed, kGreen},
    {"PlainFlipX", "plain.png", true, false, kYellow, kBlue, kGreen, kRed},
    {"Turned", "turned.png", false, false, kBlue, kYellow, kRed, kGreen},
    {"TurnedFlipX", "turned.png", true, false, kYellow, kBlue, kGreen, kRed},
    {"TurnedFlipY", "turned.png", false, true, kRed, kGreen, kBlue, kYellow},
    {"TurnedFlipBoth", "turned.png", true, true, kGreen, kRed, kYellow, kBlue},
};

class SpriteUprightTest : public SpriteSheetTest,
                          public ::testing::WithParamInterface<UprightCase> {};

TEST_P(SpriteUprightTest, QuadShowsThePictureUpright) {
    const UprightCase& c = GetParam();
    ASSERT_TRUE(load(sheet(frameEntry("plain.png", "{{0,8},{4,2}}", false) +
                           frameEntry("turned.png", "{{8,0},{4,2}}", true))));
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(c.frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getPictureName(), c.frame);
    // The turned frame must report 4 x 2 as well, not the 2 x 4 it covers on the page.
    EXPECT_EQ(sprite->getContentSize(), Size(kPictureW, kPictureH));
    sprite->setFlipX(c.flipX);
    sprite->setFlipY(c.flipY);
    sprite->setColor(engine::Color3B(10, 20, 30));

    QuadLog out;
    // With the identity transform the corners stay in the sprite's own space, and the last
    // argument becomes the alpha of the quad's colour.
    sprite->draw(out, engine::AffineTransform::identity(), 128);
    ASSERT_EQ(out.quads.size(), 1u);
    const engine::Quad& q = out.quads[0];
    EXPECT_EQ(q.color, engine::Color4B(10, 20, 30, 128));

    // The same positions hold for every case: turning and flipping may change only the texture
    // coordinates.
    const Vec2 position[4] = {{0, 0}, {4, 0}, {0, 2}, {4, 2}};
    float cu = 0, cv = 0;
    for (const engine::Vertex& v : q.corners) cu += v.u / 4, cv += v.v / 4;
    const std::uint32_t expected[4] = {c.bl, c.br, c.tl, c.tr};
    const char* corner[4] = {"BL", "BR", "TL", "TR"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(corner[i]);
        EXPECT_EQ(Vec2(q.corners[i].x, q.corners[i].y), position[i]);
        // The half-way point keeps clear of the frame's edge. For the plain frame the right edge
        // is u = 4/16, which would already read grey pixel 4; the centre is 2/16, so the sample is
        // taken at 3/16, pixel 3, in the right half.
        EXPECT_EQ(sample(*q.texture, (q.corners[i].u + cu) / 2, (q.corners[i].v + cv) / 2),
                  expected[i]);
    }
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Frames, SpriteUprightTest, ::testing::ValuesIn(kUpright),
                         [](const auto& info) { return std::string(info.param.name); });

// Two screens read the same sheet; the first to close leaves the frames to the other, the
// last takes them and the cache's hold on the page away, and a frame another sheet has put
// under the same name since stays.
TEST_F(SpriteSheetTest, ClosingScreensTakeOutOnlyWhatTheirSheetPutIn) {
    const std::string plist = sheet(frameEntry("plain.png", "{{0,8},{4,2}}", false) +
                                    frameEntry("shared.png", "{{8,0},{4,2}}", true));
    ASSERT_TRUE(load(plist));
    ASSERT_TRUE(load(plist));
    // This replaces shared.png with a different rectangle on the same page, which lets the test
    // tell later whose frame is left.
    writeText(asset("other.plist"), sheet(frameEntry("shared.png", "{{0,12},{2,2}}", false)));
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("other.plist"));
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    engine::TextureCache& textures = engine::TextureCache::instance();

    cache.removeSpriteFramesFromFile("sheet.plist");
    EXPECT_NE(cache.spriteFrameByName("plain.png"), nullptr);
    EXPECT_NE(textures.textureForKey("page.png"), nullptr);

    // The second call matches the second read, and only now do the sheet's remaining frames go.
    cache.removeSpriteFramesFromFile("sheet.plist");
    EXPECT_EQ(cache.spriteFrameByName("plain.png"), nullptr);
    ASSERT_NE(cache.spriteFrameByName("shared.png"), nullptr);
    EXPECT_EQ(cache.spriteFrameByName("shared.png")->getRect(), Rect(0, 12, 2, 2));
    // The texture cache lets go of the page even though the surviving shared.png was read from a
    // sheet that names the same page.
    EXPECT_EQ(textures.textureForKey("page.png"), nullptr);
    // Removing a sheet that was never read has nothing to undo; the call only has to return
    // normally.
    cache.removeSpriteFramesFromFile("never-read.plist");
}

TEST_F(SpriteSheetTest, TrimmedFrameKeepsItsFullSizeAndSitsAtItsOffset) {
    ASSERT_TRUE(load(sheet(frameEntry("trimmed.png", "{{0,12},{2,2}}", false, "{1,-1}", "{6,6}"))));
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(6, 6));

    QuadLog out;
    engine::AffineTransform toWorld;  // scale 2, then move by (100, 50)
    toWorld.a = toWorld.d = 2;
    toWorld.tx = 100;
    toWorld.ty = 50;
    sprite->draw(out, toWorld, 255);
    ASSERT_EQ(out.quads.size(), 1u);
    // Centred in 6 x 6 the 2 x 2 picture spans (2,2)-(4,4); the offset moves it by (1,-1).
    EXPECT_EQ(Vec2(out.quads[0].corners[0].x, out.quads[0].corners[0].y), Vec2(106, 52));
    // After the offset the picture spans (3,1)-(5,3). Corner 3 is the top right one: (5,3) doubled
    // is (10,6), and the move makes it (110,56).
    EXPECT_EQ(Vec2(out.quads[0].corners[3].x, out.quads[0].corners[3].y), Vec2(110, 56));
}

// A bad sheet is reported once, naming it; whatever is valid in it is still usable.
struct BadSheetCase {
    const char* name;
    std::string plist;  // empty: no sheet file at all
    // Names of the frames that must survive. Their number is also the expected cache size, so a
    // rejected frame that slipped in fails the case.
    std::vector<std::string> kept;
};

// The page is 16 x 16, so beyond.png ends at 14 + 4 = 18 and is refused. Turned, {8,2} at x = 10
// covers 2 across and ends at 12, while {2,8} covers 8 across and ends at 18. Without its page a
// sheet keeps no frames.
const BadSheetCase kBadSheets[] = {
    {"NoFile", "", {}},
    {"NotXml", "<plist><dict><key>frames</key><dict>", {}},
    {"NoFramesDictionary", "<plist><dict><key>metadata</key><dict/></dict></plist>", {}},
    {"MissingPage", sheet(frameEntry("plain.png", "{{0,8},{4,2}}", false), "nowhere.png"), {}},
    {"FrameOutsidePage",
     sheet(frameEntry("inside.png", "{{0,8},{4,2}}", false) +
           frameEntry("beyond.png", "{{14,14},{4,4}}", false)),
     {"inside.png"}},
    // Both would fit the other way round: a turned frame runs its height across the page.
    {"TurnedFrameOutsidePage",
     sheet(frameEntry("fitsTurned.png", "{{10,0},{8,2}}", true) +
           frameEntry("fitsUnturned.png", "{{10,0},{2,8}}", true)),
     {"fitsTurned.png"}},
    {"MalformedFrame",
     sheet(frameEntry("inside.png", "{{0,8},{4,2}}", false) +
           frameEntry("broken.png", "{{0,8},{4}}", false)),
     {"inside.png"}},
};

class BadSheetTest : public SpriteSheetTest, public ::testing::WithParamInterface<BadSheetCase> {};

TEST_P(BadSheetTest, IsReportedOnceAndKeepsTheValidFrames) {
    const BadSheetCase& c = GetParam();
    if (!c.plist.empty()) writeText(asset("sheet.plist"), c.plist);
    // Capturing starts just before the load, so the count below covers the lines of that one call.
    LogCapture log;
    EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile("sheet.plist"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("sheet.plist"), std::string::npos) << log.lines[0];
    EXPECT_EQ(SpriteFrameCache::instance().size(), c.kept.size());
    for (const std::string& name : c.kept)
        EXPECT_NE(SpriteFrameCache::instance().spriteFrameByName(name), nullptr) << name;
}

INSTANTIATE_TEST_SUITE_P(Sheets, BadSheetTest, ::testing::ValuesIn(kBadSheets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace res
