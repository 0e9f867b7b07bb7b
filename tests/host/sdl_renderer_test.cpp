#include "engine/backend/sdl_renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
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

TEST_F(SoftwareTarget, RunsOfOneTextureShareADrawCall) {
    open(960, 640);
    RefPtr<Texture> a = solidTexture({255, 255, 255, 255}), b = solidTexture({0, 0, 0, 255});
    const struct {
        std::vector<const Texture*> order;
        std::size_t drawCalls;
    } cases[] = {
        {{a, a, a}, 1},
        {{a, b, a}, 3},
        {{a, a, b, b, b, a}, 3},
        {{}, 0},
    };
    for (const auto& c : cases) {
        std::vector<Quad> quads;
        for (const Texture* t : c.order) quads.push_back(quad(t, 0, 0, 10, 10));
        frame(quads);
        EXPECT_EQ(renderer_->lastFrameQuads(), c.order.size());
        EXPECT_EQ(renderer_->lastFrameDrawCalls(), c.drawCalls);
    }
    // Each picture went to the device once, however many frames used it.
    EXPECT_EQ(renderer_->textureUploads(), 2u);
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

TEST_F(SoftwareTarget, APictureStoredTurnedInItsPageIsDrawnUpright) {
    open(960, 640);
    RefPtr<Texture> t = quartersTexture();
    // The page holds the picture turned a quarter clockwise, so the picture's bottom-left
    // corner is the page's top-left: the same corner mapping a sprite makes for such a frame.
    Quad turned{t,
                {{0, 0, 0, 0}, {200, 0, 0, 1}, {0, 200, 1, 0}, {200, 200, 1, 1}},
                Color4B(255, 255, 255, 255)};
    frame({turned});
    // Page (0,0) red lands bottom-left, page (1,0) green top-left, page (0,1) blue
    // bottom-right, page (1,1) white top-right (view y runs down from 640).
    EXPECT_EQ(pixel(50, 590), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(pixel(50, 490), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(pixel(150, 590), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(pixel(150, 490), (std::array<int, 3>{255, 255, 255}));
}

}  // namespace
