#include "engine/backend/sdl_renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "engine/ref.h"
#include "engine/texture.h"

namespace {

using engine::Color4B;
using engine::Quad;
using engine::RefPtr;
using engine::Texture;

RefPtr<Texture> solidTexture(Color4B c) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 4 * 4; ++i) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    RefPtr<Texture> t = Texture::createFromPixels(4, 4, std::move(rgba));
    engine::AutoreleasePool::instance().drain();
    return t;
}

// A quad over the design rectangle (x0, y0)-(x1, y1), design units, y up.
Quad quad(const Texture* t, float x0, float y0, float x1, float y1,
          Color4B color = Color4B(255, 255, 255, 255)) {
    return Quad{t, {{x0, y0, 0, 1}, {x1, y0, 1, 1}, {x0, y1, 0, 0}, {x1, y1, 1, 0}}, color};
}

// A software renderer on a picture of the given size.
class SoftwareTarget : public ::testing::Test {
  protected:
    void open(int w, int h) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(sdl_, nullptr) << SDL_GetError();
        renderer_ = std::make_unique<engine::SdlRenderer>(sdl_);
    }
    void TearDown() override {
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    void frame(const std::vector<Quad>& quads) {
        renderer_->beginFrame(
            engine::showAllViewport(engine::Size(960, 640), engine::Size(960, 640)));
        for (const Quad& q : quads) renderer_->drawQuad(q);
        renderer_->endFrame();
        SDL_RenderFlush(sdl_);
    }
    std::array<int, 3> pixel(int x, int y) const {
        const auto* p =
            static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer_;
};

// The same quad leaned a little: no rectangle, so it can only go as triangles.
Quad skewed(const Texture* t) {
    Quad q = quad(t, 0, 0, 10, 10);
    q.corners[3].x += 3;
    return q;
}

TEST_F(SoftwareTarget, PicturesAreOneCopyEachAndSkewedRunsShareADrawCall) {
    open(960, 640);
    RefPtr<Texture> a = solidTexture({255, 255, 255, 255}), b = solidTexture({0, 0, 0, 255});
    const struct {
        std::vector<Quad> quads;
        std::size_t drawCalls;
    } cases[] = {
        {{quad(a, 0, 0, 10, 10), quad(a, 0, 0, 10, 10), quad(a, 0, 0, 10, 10)}, 3},
        {{skewed(a), skewed(a), skewed(a)}, 1},
        {{skewed(a), skewed(b), skewed(a)}, 3},
        {{skewed(a), quad(a, 0, 0, 10, 10), skewed(a)}, 3},
        // Nothing to see: faded out, off screen.
        {{quad(a, 0, 0, 10, 10, Color4B(255, 255, 255, 0)), quad(a, -50, 0, -20, 10)}, 0},
        {{}, 0},
    };
    for (const auto& c : cases) {
        frame(c.quads);
        EXPECT_EQ(renderer_->lastFrameQuads(), c.quads.size());
        EXPECT_EQ(renderer_->lastFrameDrawCalls(), c.drawCalls);
    }
    // Each picture went to the device once, however many frames used it.
    EXPECT_EQ(renderer_->textureUploads(), 2u);
}

TEST_F(SoftwareTarget, UnchangedFramesAreNotDrawnAgainWhenAsked) {
    open(960, 640);
    RefPtr<Texture> a = solidTexture({255, 255, 255, 255}), b = solidTexture({255, 255, 255, 255});
    const Quad still = quad(a, 0, 0, 10, 10);
    frame({still});
    frame({still});
    EXPECT_TRUE(renderer_->lastFrameDrawn()) << "every frame draws unless asked";

    renderer_->setSkipUnchangedFrames(true);
    const struct {
        const char* what;
        std::function<void()> change;
        std::vector<Quad> quads;
        bool drawn;
    } steps[] = {
        {"the same quads as the frame drawn last", [] {}, {still}, false},
        {"again", [] {}, {still}, false},
        {"a quad moved", [] {}, {quad(a, 1, 0, 11, 10)}, true},
        {"moved back", [] {}, {still}, true},
        {"a tint", [] {}, {quad(a, 0, 0, 10, 10, Color4B(255, 0, 0, 255))}, true},
        {"another texture", [] {}, {quad(b, 0, 0, 10, 10)}, true},
        {"still that one", [] {}, {quad(b, 0, 0, 10, 10)}, false},
        {"asked to redraw",
         [this] { renderer_->redrawNextFrame(); },
         {quad(b, 0, 0, 10, 10)},
         true},
        {"device lost", [this] { renderer_->invalidateTextures(); }, {quad(b, 0, 0, 10, 10)}, true},
        {"nothing at all", [] {}, {}, true},
        {"still nothing", [] {}, {}, false},
    };
    for (const auto& step : steps) {
        step.change();
        frame(step.quads);
        EXPECT_EQ(renderer_->lastFrameDrawn(), step.drawn) << step.what;
        if (!step.drawn) {
            EXPECT_EQ(renderer_->lastFrameDrawCalls(), 0u) << step.what;
        }
    }
}

TEST_F(SoftwareTarget, ShowAllLeavesBlackBarsAndClipsToTheDesignArea) {
    // 1024 x 768 is taller than 3:2: scale 16/15, the design area is 1024 x 682.7 from y 42.7.
    open(1024, 768);
    RefPtr<Texture> white = solidTexture({255, 255, 255, 255});
    frame({quad(white, -200, -200, 1200, 900, Color4B(255, 0, 0, 255))});
    const struct {
        int x, y;
        std::array<int, 3> rgb;
    } probes[] = {
        {512, 20, {0, 0, 0}},     // bar above
        {512, 750, {0, 0, 0}},    // bar below
        {512, 384, {255, 0, 0}},  // centre: white texture tinted red
        {2, 46, {255, 0, 0}},     // just inside the top-left corner of the design area
    };
    for (const auto& p : probes) EXPECT_EQ(pixel(p.x, p.y), p.rgb) << p.x << "," << p.y;
}

TEST_F(SoftwareTarget, DesignPointsLandWhereTheFitPutsThem) {
    // 1920 x 1080 is wider than 3:2: scale 1.6875, bars of 150 px at the sides.
    open(1920, 1080);
    RefPtr<Texture> white = solidTexture({255, 255, 255, 255});
    frame({quad(white, 0, 0, 100, 100)});  // bottom-left 100 x 100 design units
    EXPECT_EQ(pixel(140, 1070), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(pixel(160, 1070), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(pixel(160, 1080 - 175), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(pixel(150 + 165, 1080 - 160), (std::array<int, 3>{255, 255, 255}));
}

TEST_F(SoftwareTarget, BlendsStraightAlpha) {
    open(960, 640);
    RefPtr<Texture> red = solidTexture({255, 0, 0, 255});
    RefPtr<Texture> halfBlue = solidTexture({0, 0, 255, 128});
    frame({quad(red, 0, 0, 960, 640), quad(halfBlue, 0, 0, 960, 640)});
    std::array<int, 3> p = pixel(480, 320);
    EXPECT_NEAR(p[0], 127, 2);
    EXPECT_EQ(p[1], 0);
    EXPECT_NEAR(p[2], 128, 2);
    // The quad's colour fades the picture the same way.
    frame({quad(red, 0, 0, 960, 640), quad(red, 0, 0, 960, 640, Color4B(0, 255, 0, 64))});
    EXPECT_EQ(pixel(480, 320), (std::array<int, 3>{191, 0, 0}));
}

// A 128 x 128 picture: an opaque red middle in a frame of half-transparent blue 8 px wide.
RefPtr<Texture> framedTexture() {
    constexpr int kSide = 128, kFrame = 8;
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const bool edge =
                x < kFrame || y < kFrame || x >= kSide - kFrame || y >= kSide - kFrame;
            if (edge)
                rgba.insert(rgba.end(), {0, 0, 255, 128});
            else
                rgba.insert(rgba.end(), {255, 0, 0, 255});
        }
    }
    RefPtr<Texture> t = Texture::createFromPixels(kSide, kSide, std::move(rgba));
    engine::AutoreleasePool::instance().drain();
    return t;
}

TEST_F(SoftwareTarget, APictureWithAnOpaqueMiddleLooksAsOneBlendedCopy) {
    open(960, 640);
    RefPtr<Texture> green = solidTexture({0, 255, 0, 255}), framed = framedTexture();
    // Pixel for pixel at (100, 100)-(228, 228) design units: view x 100-227, y 412-539.
    frame({quad(green, 0, 0, 960, 640), quad(framed, 100, 100, 228, 228)});
    const struct {
        int x, y;
        std::array<int, 3> rgb;
    } probes[] = {
        {164, 476, {255, 0, 0}},  // the middle
        {108, 420, {255, 0, 0}},  // the middle's first pixel
        {219, 531, {255, 0, 0}},  // and its last
        {99, 476, {0, 255, 0}},   // beside the picture
    };
    for (const auto& p : probes) EXPECT_EQ(pixel(p.x, p.y), p.rgb) << p.x << "," << p.y;
    // Every pixel of the frame around the middle is blue blended over green.
    for (const auto& [x, y] :
         {std::pair{100, 412}, {107, 476}, {164, 419}, {220, 476}, {164, 539}, {227, 539}}) {
        const std::array<int, 3> p = pixel(x, y);
        EXPECT_EQ(p[0], 0) << x << "," << y;
        EXPECT_NEAR(p[1], 127, 2) << x << "," << y;
        EXPECT_NEAR(p[2], 128, 2) << x << "," << y;
    }
}

TEST_F(SoftwareTarget, AFadingPictureLooksAsSdlBlendsItAtEveryStep) {
    open(960, 640);
    // Large enough to be drawn from a copy with its alpha applied while it fades; the second
    // time its memory copy is let go once uploaded, as in a window.
    constexpr int kSide = 300;
    RefPtr<Texture> red = solidTexture({255, 0, 0, 255});
    for (bool releases : {false, true}) {
        renderer_->setReleasesUploadedPixels(releases);
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < kSide * kSide; ++i) rgba.insert(rgba.end(), {0, 0, 255, 200});
        RefPtr<Texture> glow = Texture::createFromPixels(kSide, kSide, std::move(rgba));
        engine::AutoreleasePool::instance().drain();
        // A fade, a frame held at one alpha, and the fade going on.
        for (int alpha : {255, 230, 180, 180, 120, 60, 10}) {
            frame({quad(red, 0, 0, 960, 640),
                   quad(glow, 100, 100, 100 + kSide, 100 + kSide, Color4B(255, 255, 255, alpha))});
            const double shown = 200.0 / 255 * alpha / 255;
            const std::array<int, 3> p = pixel(250, 640 - 250);
            EXPECT_NEAR(p[0], 255 * (1 - shown), 2) << alpha << (releases ? ", let go" : "");
            EXPECT_EQ(p[1], 0) << alpha;
            EXPECT_NEAR(p[2], 255 * shown, 2) << alpha << (releases ? ", let go" : "");
            EXPECT_EQ(pixel(90, 640 - 90), (std::array<int, 3>{255, 0, 0})) << alpha;
        }
    }
}

TEST_F(SoftwareTarget, DeviceCopiesFollowTheTextures) {
    open(960, 640);
    RefPtr<Texture> a = solidTexture({255, 255, 255, 255}), b = solidTexture({9, 9, 9, 255});
    frame({quad(a, 0, 0, 1, 1), quad(b, 0, 0, 1, 1)});
    EXPECT_EQ(renderer_->residentTextures(), 2u);

    b.reset();  // the texture dies: its device copy goes with it
    EXPECT_EQ(renderer_->residentTextures(), 1u);

    renderer_->invalidateTextures();  // the device was lost: everything comes back on use
    EXPECT_EQ(renderer_->residentTextures(), 0u);
    frame({quad(a, 0, 0, 1, 1)});
    EXPECT_EQ(renderer_->residentTextures(), 1u);
    EXPECT_EQ(renderer_->textureUploads(), 3u);
}

}  // namespace

namespace {

// A picture in quarters: red and green on top, blue and white below.
RefPtr<Texture> quartersTexture() {
    constexpr int kSide = 64;
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const bool right = x >= kSide / 2, low = y >= kSide / 2;
            const std::uint8_t r = (!low && !right) || (low && right) ? 255 : 0;
            const std::uint8_t g = (!low && right) || (low && right) ? 255 : 0;
            const std::uint8_t b = low ? 255 : 0;
            rgba.insert(rgba.end(), {r, g, b, 255});
        }
    }
    RefPtr<Texture> t = Texture::createFromPixels(kSide, kSide, std::move(rgba));
    engine::AutoreleasePool::instance().drain();
    return t;
}

using Rgb = std::array<int, 3>;
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

TEST_F(SoftwareTarget, TurnedAndMirroredPicturesLandAsShown) {
    open(960, 640);
    RefPtr<Texture> t = quartersTexture();
    const Color4B opaque(255, 255, 255, 255);
    const struct {
        const char* what;
        Quad quad;
        Rgb bottomLeft, bottomRight, topLeft, topRight;  // of the 200 x 200 box on screen
    } cases[] = {
        {"upright", quad(t, 0, 0, 200, 200), kBlue, kWhite, kRed, kGreen},
        {"mirrored",
         {t, {{0, 0, 1, 1}, {200, 0, 0, 1}, {0, 200, 1, 0}, {200, 200, 0, 0}}, opaque},
         kWhite,
         kBlue,
         kGreen,
         kRed},
        {"upside down",
         {t, {{0, 0, 0, 0}, {200, 0, 1, 0}, {0, 200, 0, 1}, {200, 200, 1, 1}}, opaque},
         kRed,
         kGreen,
         kBlue,
         kWhite},
        // The picture's bottom-left corner at the box's top-left: a quarter turn clockwise.
        {"turned a quarter",
         {t, {{0, 200, 0, 1}, {0, 0, 1, 1}, {200, 200, 0, 0}, {200, 0, 1, 0}}, opaque},
         kWhite,
         kGreen,
         kBlue,
         kRed},
        {"turned half",
         {t, {{200, 200, 0, 1}, {0, 200, 1, 1}, {200, 0, 0, 0}, {0, 0, 1, 0}}, opaque},
         kGreen,
         kRed,
         kWhite,
         kBlue},
        // The page holds the picture turned a quarter clockwise, so the picture's bottom-left
        // corner is the page's top-left: the same corner mapping a sprite makes for such a
        // frame. Page (0,0) red lands bottom-left, (1,0) green top-left, (0,1) blue
        // bottom-right, (1,1) white top-right.
        {"stored turned in its page",
         {t, {{0, 0, 0, 0}, {200, 0, 0, 1}, {0, 200, 1, 0}, {200, 200, 1, 1}}, opaque},
         kRed,
         kBlue,
         kGreen,
         kWhite},
    };
    for (const auto& c : cases) {
        frame({c.quad});
        // View y runs down from 640.
        EXPECT_EQ(pixel(50, 590), c.bottomLeft) << c.what;
        EXPECT_EQ(pixel(150, 590), c.bottomRight) << c.what;
        EXPECT_EQ(pixel(50, 490), c.topLeft) << c.what;
        EXPECT_EQ(pixel(150, 490), c.topRight) << c.what;
    }
}

}  // namespace
