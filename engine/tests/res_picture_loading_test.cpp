// Pictures from files: refused from their header when too large, decoded on worker threads,
// preloaded ahead of the screen that needs them, and held once (in memory or on a device).
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backend/sdl_renderer.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/sprite.h"
#include "res_support.h"

namespace res {
namespace {

using engine::RefPtr;
using engine::Texture;
using engine::TextureCache;

constexpr std::uint32_t kTeal = 0x118899ffu;

class PictureLoading : public ResourceTest {
  protected:
    static TextureCache& cache() { return TextureCache::instance(); }
    void picture(const std::string& name, int w, int h) {
        writePng(asset(name), w, h, [](int, int) { return kTeal; });
    }
};

TEST_F(PictureLoading, APictureLargerThanTheLimitIsRefusedFromItsHeaderNamingTheFile) {
    struct SizeCase {
        int w, h;
        bool taken;
    };
    const SizeCase cases[] = {
        {Texture::kLargestSide, 1, true},
        {1, Texture::kLargestSide, true},
        {Texture::kLargestSide + 1, 1, false},
        {2, Texture::kLargestSide + 1, false},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const std::string name = "p" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png";
        picture(name, c.w, c.h);
        for (int decodeNow = 0; decodeNow < 2; ++decodeNow) {
            LogCapture log;
            RefPtr<Texture> texture =
                decodeNow ? Texture::createFromFile(asset(name)) : cache().addImage(name);
            EXPECT_EQ(bool(texture), c.taken);
            if (c.taken) {
                EXPECT_TRUE(texture->waitForPixels());
                EXPECT_EQ(sample(*texture, 0, 0), kTeal);
                EXPECT_TRUE(log.lines.empty());
                continue;
            }
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].find(asset(name)), std::string::npos) << log.lines[0];
            EXPECT_NE(log.lines[0].find("4096"), std::string::npos) << log.lines[0];
        }
    }
}

// A few bytes can declare a picture of gigabytes in any format a decoder takes: the size is
// read from every format's header before decoding, what has no readable size is refused,
// and a file named .png must be a PNG.
TEST_F(PictureLoading, EveryFormatIsRefusedFromItsHeaderBeforeDecoding) {
    using Bytes = std::string;
    const Bytes jpeg30000 =
        Bytes("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20) +
        Bytes("\xFF\xC0\x00\x11\x08\x75\x30\x75\x30\x03", 10) + Bytes(64, '\0');
    const Bytes gif30000 = Bytes("GIF89a\x30\x75\x30\x75\xF7\x00\x00", 13) + Bytes(64, '\0');
    const Bytes bmp30000 = Bytes("BM", 2) + Bytes(12, '\0') + Bytes("\x28\x00\x00\x00", 4) +
                           Bytes("\x30\x75\x00\x00\xD0\x8A\xFF\xFF", 8) + Bytes(64, '\0');
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(small, nullptr);
    SDL_FillRect(small, nullptr, SDL_MapRGBA(small->format, 0x11, 0x88, 0x99, 0xff));
    ASSERT_EQ(SDL_SaveBMP(small, asset("small.bmp").c_str()), 0);
    SDL_FreeSurface(small);
    const Bytes bmp8 = readText(asset("small.bmp"));

    struct FormatCase {
        const char* name;
        Bytes contents;
        const char* says;  // "" when the picture is taken
    };
    const FormatCase cases[] = {
        {"huge.jpg", jpeg30000, "30000x30000 pixels, more than the 4096"},
        {"huge.gif", gif30000, "30000x30000 pixels, more than the 4096"},
        {"huge.bmp", bmp30000, "30000x30000 pixels, more than the 4096"},
        {"huge.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='30000' height='30000'/>",
         "not a PNG, JPEG, GIF or BMP picture"},
        {"huge.ppm", "P6\n30000 30000\n255\n", "not a PNG, JPEG, GIF or BMP picture"},
        {"jpeg.png", jpeg30000, "a JPEG picture, not a PNG as its name says"},
        {"bitmap.png", bmp8, "a BMP picture, not a PNG as its name says"},
        {"notes.png", "Shopping: milk, eggs", "not a PNG picture, although its name says so"},
        {"small.bmp", bmp8, ""},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(asset(c.name), c.contents);
        for (int decodeNow = 0; decodeNow < 2; ++decodeNow) {
            LogCapture log;
            RefPtr<Texture> texture =
                decodeNow ? Texture::createFromFile(asset(c.name)) : cache().addImage(c.name);
            if (*c.says == '\0') {
                ASSERT_TRUE(texture);
                EXPECT_TRUE(texture->waitForPixels());
                EXPECT_EQ(sample(*texture, 0, 0), kTeal);
                continue;
            }
            EXPECT_FALSE(texture);
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].find(asset(c.name) + ": " + c.says), std::string::npos)
                << log.lines[0];
        }
        cache().removeAllTextures();
    }
}

// The first chunk of a lossless (VP8L) or an extended (VP8X) WebP, which says its size; the
// web build's pictures are WebP.
std::string webpHeader(bool extended, std::uint32_t w, std::uint32_t h) {
    auto le = [](std::uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xff);
        return out;
    };
    std::string chunk = extended ? "VP8X" + le(10, 4) + le(0, 4) + le(w - 1, 3) + le(h - 1, 3)
                                 : "VP8L" + le(5, 4) + '\x2f' + le((w - 1) | (h - 1) << 14, 4);
    chunk += std::string(8, '\0');
    return "RIFF" + le(std::uint32_t(chunk.size() + 4), 4) + "WEBP" + chunk;
}

TEST_F(PictureLoading, AWebpLargerThanTheLimitIsRefusedFromItsHeader) {
    for (bool extended : {false, true}) {
        SCOPED_TRACE(extended ? "VP8X" : "VP8L");
        const std::string name = extended ? "wide-x.webp" : "wide-l.webp";
        std::ofstream(asset(name), std::ios::binary)
            << webpHeader(extended, Texture::kLargestSide + 1, 3);
        LogCapture log;
        EXPECT_FALSE(cache().addImage(name));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(asset(name)), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find("4097x3"), std::string::npos) << log.lines[0];
    }
}

TEST_F(PictureLoading, APictureAskedForAsPngIsTakenFromItsStandIn) {
    picture("kept.png", 2, 2);
    std::filesystem::rename(asset("kept.png"), asset("kept.webp"));
    engine::FileUtils::instance().setStandIn(".png", ".webp");
    EXPECT_EQ(engine::FileUtils::instance().fullPath("kept.png"), asset("kept.webp"));
    EXPECT_EQ(engine::FileUtils::instance().fullPath("other.png"), asset("other.png"));
    engine::FileUtils::instance().setStandIn("", "");
    EXPECT_EQ(engine::FileUtils::instance().fullPath("kept.png"), asset("kept.png"));
}

TEST_F(PictureLoading, DamagedDataBehindASoundHeaderIsSaidOnceAndLeavesATransparentPicture) {
    picture("cut.png", 8, 8);
    std::filesystem::resize_file(asset("cut.png"), 40);
    LogCapture log;
    Texture* texture = cache().addImage("cut.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->contentSize(), engine::Size(8, 8));
    EXPECT_FALSE(texture->waitForPixels());
    EXPECT_FALSE(texture->waitForPixels());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("cannot load image " + asset("cut.png")), std::string::npos);
    EXPECT_EQ(texture->pixels(), std::vector<std::uint8_t>(8 * 8 * 4, 0));
}

TEST_F(PictureLoading, PreloadedPicturesOutlivePurgesAndAreNotReadAgain) {
    const std::vector<std::string> names = {"a.png", "b.png", "c.png", "d.png", "e.png"};
    for (const std::string& name : names) picture(name, 16, 16);
    RefPtr<engine::Sprite> shown = engine::Sprite::create("a.png");
    ASSERT_TRUE(shown);
    cache().removeTextureForKey("a.png");

    cache().preload(names);
    EXPECT_EQ(cache().preloadedCount(), names.size());
    cache().removeUnusedTextures();
    drainPool();
    const std::uint64_t loads = cache().loadsOnDemand();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Texture* texture = cache().addImage(name);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(sample(*texture, 0, 0), kTeal);
    }
    EXPECT_EQ(cache().loadsOnDemand(), loads);
    EXPECT_EQ(cache().preloadedCount(), 0u);
    // The picture a sprite still showed was taken as it was.
    EXPECT_EQ(cache().textureForKey("a.png"), shown->getTexture());

    // A name cached already is held for later too: a purge in between does not lose it.
    Texture* b = cache().textureForKey("b.png");
    cache().preload({"b.png"});
    cache().removeUnusedTextures();
    cache().removeTextureForKey("b.png");
    EXPECT_EQ(cache().addImage("b.png"), b);
    EXPECT_EQ(cache().loadsOnDemand(), loads);
    cache().preload({"c.png"});
    EXPECT_EQ(cache().preloadedCount(), 1u);
    cache().removeAllTextures();
    EXPECT_EQ(cache().preloadedCount(), 0u);
}

// The renderer that draws the frames keeps the only copy of a picture on the device from the
// end of the frame that uploaded it, a sheet page as well as a whole picture; an off-screen
// renderer leaves every copy. A released copy is read again from the file when asked for.
TEST_F(PictureLoading, AnUploadedPictureIsHeldOnceAndReadAgainWhenAskedFor) {
    picture("drawn.png", 16, 8);
    picture("page.png", 16, 16);
    const std::size_t bytes = 16 * 8 * 4, pageBytes = 16 * 16 * 4;
    RefPtr<engine::Sprite> whole = engine::Sprite::create("drawn.png");
    RefPtr<engine::Sprite> part = engine::Sprite::create("page.png");
    ASSERT_TRUE(whole && part);
    part->setTexture(part->getTexture(), engine::Rect(0, 0, 8, 8));
    whole->setPosition(480, 320);
    part->setPosition(200, 200);
    const std::size_t memoryBefore = Texture::memoryBytes();
    const std::size_t deviceBefore = Texture::deviceBytes();

    for (bool releases : {false, true}) {
        SCOPED_TRACE(releases ? "the frames' renderer" : "an off-screen renderer");
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(software, nullptr) << SDL_GetError();
        {
            engine::SdlRenderer renderer(software);
            renderer.setReleasesUploadedPixels(releases);
            const engine::Viewport viewport = engine::showAllViewport({960, 640}, {960, 640});
            renderer.beginFrame(viewport);
            whole->visit(renderer, engine::AffineTransform::identity(), 255);
            part->visit(renderer, engine::AffineTransform::identity(), 255);
            renderer.endFrame();
            EXPECT_EQ(Texture::deviceBytes(), deviceBefore + bytes + pageBytes);
            EXPECT_EQ(Texture::memoryBytes(),
                      releases ? memoryBefore - bytes - pageBytes : memoryBefore);
            EXPECT_EQ(whole->getTexture()->pixelsAtHand(), !releases);
            EXPECT_EQ(part->getTexture()->pixelsAtHand(), !releases);
        }
        EXPECT_EQ(Texture::deviceBytes(), deviceBefore);
        SDL_DestroyRenderer(software);
        SDL_FreeSurface(surface);
    }
    const std::uint64_t reads = Texture::readsOnDemand();
    EXPECT_EQ(sample(*whole->getTexture(), 0, 0), kTeal);
    EXPECT_EQ(sample(*part->getTexture(), 0, 0), kTeal);
    EXPECT_EQ(Texture::readsOnDemand(), reads + 2);
    EXPECT_EQ(Texture::memoryBytes(), memoryBefore);

    // A preload of a picture whose copy went holds it as it is: its device copy stands for it.
    whole->getTexture()->releasePixels();
    cache().preload({"drawn.png"});
    EXPECT_EQ(Texture::memoryBytes(), memoryBefore - bytes);
}

// A picture drawn in a new shape (mirrored, turned) after its memory copy went is made from
// its device copy, not read again from the file; a frame that draws only the new shape lets
// the old one go, and a picture no frame draws for a second is kept as stored.
TEST_F(PictureLoading, ANewShapeOfAPictureOnTheDeviceIsMadeWithoutReadingItsFileAgain) {
    constexpr std::uint32_t kRed = 0xdd2211ffu, kBlue = 0x1133ddffu;
    // Red on the left, blue on the right, and a see-through column at the far right.
    writePng(asset("halves.png"), 16, 8, [](int x, int) {
        return x == 15 ? 0x00000000u : x < 8 ? kRed : kBlue;
    });
    RefPtr<engine::Sprite> sprite = engine::Sprite::create("halves.png");
    ASSERT_TRUE(sprite);
    sprite->setPosition(480, 320);  // covers x 472-487, y 316-323 of the view
    const std::size_t bytes = 16 * 8 * 4;
    const std::size_t deviceBefore = Texture::deviceBytes();

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(software, nullptr) << SDL_GetError();
    const auto shown = [surface](int x, int y) {
        const auto* p =
            static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
               p[3];
    };
    {
        engine::SdlRenderer renderer(software);
        renderer.setReleasesUploadedPixels(true);
        const engine::Viewport viewport = engine::showAllViewport({960, 640}, {960, 640});
        const auto frames = [&](int n, bool draw) {
            for (int i = 0; i < n; ++i) {
                renderer.beginFrame(viewport);
                if (draw) sprite->visit(renderer, engine::AffineTransform::identity(), 255);
                renderer.endFrame();
            }
        };
        frames(1, true);
        ASSERT_FALSE(sprite->getTexture()->pixelsAtHand());
        const std::uint64_t reads = Texture::readsOnDemand();
        struct ShapeCase {
            const char* name;
            bool flipX, flipY;
            float rotation;
            int leftX, leftY;          // a pixel of the picture's first column, on the screen
            int oppositeX, oppositeY;  // one of its last opaque column
        };
        const ShapeCase shapes[] = {
            {"mirrored", true, false, 0, 486, 318, 473, 318},
            {"mirrored top to bottom", false, true, 0, 472, 318, 486, 318},
            {"a quarter turn", false, false, 90, 482, 312, 482, 326},
            {"as stored again", false, false, 0, 472, 318, 486, 318},
        };
        for (const ShapeCase& c : shapes) {
            SCOPED_TRACE(c.name);
            sprite->setFlipX(c.flipX);
            sprite->setFlipY(c.flipY);
            sprite->setRotation(c.rotation);
            frames(1, true);
            EXPECT_EQ(shown(c.leftX, c.leftY), kRed);
            EXPECT_EQ(shown(c.oppositeX, c.oppositeY), kBlue);
            // Only the shape drawn is held.
            EXPECT_EQ(Texture::deviceBytes(), deviceBefore + bytes);
        }
        EXPECT_EQ(Texture::readsOnDemand(), reads);

        // Left mirrored, then undrawn for a second: kept as stored, the mirror let go.
        sprite->setFlipX(true);
        frames(1, true);
        frames(61, false);
        EXPECT_EQ(Texture::deviceBytes(), deviceBefore + bytes);
        sprite->setFlipX(false);
        frames(1, true);
        EXPECT_EQ(shown(472, 318), kRed);
        EXPECT_EQ(Texture::readsOnDemand(), reads);
        EXPECT_FALSE(sprite->getTexture()->pixelsAtHand());
    }
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace res
