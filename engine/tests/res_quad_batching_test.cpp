// Quads regrouped by texture must give the same picture as the tree's order, and must
// actually save texture changes where nothing overlaps.

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/backend/null_renderer.h"
#include "engine/backend/sdl_renderer.h"
#include "engine/quad_batcher.h"
#include "engine/texture.h"
#include "res_support.h"

namespace res {
namespace {

using engine::Quad;
using engine::QuadBatcher;
using engine::RefPtr;
using engine::Texture;

// A quad of `texture` covering the box, turned by `degrees` about its centre.
Quad quadAt(const Texture* texture, float x, float y, float w, float h, float degrees = 0,
            engine::Color4B color = {}) {
    Quad q{texture, {}, color};
    const float cx = x + w / 2, cy = y + h / 2;
    const float c = std::cos(degrees * 3.14159265f / 180),
                s = std::sin(degrees * 3.14159265f / 180);
    // The order is (x, y), (x + w, y), (x, y + h), (x + w, y + h), and v falls from 1 to 0 as y
    // grows, so positions and texture coordinates must be changed together.
    const float corners[4][4] = {
        {x, y, 0, 1}, {x + w, y, 1, 1}, {x, y + h, 0, 0}, {x + w, y + h, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        const float dx = corners[i][0] - cx, dy = corners[i][1] - cy;
        // Rotates the offset from the centre, then adds the centre back; at 0 degrees c is 1 and s
        // is 0, so the box keeps its corners.
        q.corners[i] = {cx + dx * c - dy * s, cy + dx * s + dy * c, corners[i][2], corners[i][3]};
    }
    return q;
}

// A see-through picture with a pattern, so the order of blending shows in the pixels.
RefPtr<Texture> pattern(int w, int h, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    // Keeps the low byte of each draw, alpha included, so opacity varies from pixel to pixel; a
    // given seed gives the same bytes on every run.
    for (std::uint8_t& byte : rgba) byte = std::uint8_t(random());
    return RefPtr<Texture>(Texture::createFromPixels(w, h, std::move(rgba)));
}

class QuadBatching : public ResourceTest {};

TEST_F(QuadBatching, SavesTextureChangesOnlyWherePicturesDoNotMeet) {
    // Two distinct addresses serve as texture identities. They point at single chars, so nothing
    // this test calls may read a texture through them.
    const char a = 0, b = 0;
    const auto* A = reinterpret_cast<const Texture*>(&a);
    const auto* B = reinterpret_cast<const Texture*>(&b);
    struct Case {
        const char* what;
        std::vector<Quad> quads;
        std::vector<int> order;  // the tree's indices as drawn
    };
    // In the last row the tree order A B B A B A has four changes. Quad 3 meets neither B before
    // it and joins quad 0, while quad 5 lies on 3 and touches 4 at y = 10, so it stays last: A A B
    // B B A, two changes. The turned quad would span x 44 to 94 upright, but its half diagonal of
    // about 35.4 around x = 69 reaches 104.4, past the 100 where B starts.
    const std::vector<Case> cases = {
        {"apart: the third joins the first",
         {quadAt(A, 0, 0, 50, 50), quadAt(B, 100, 0, 50, 50), quadAt(A, 200, 0, 50, 50)},
         {0, 2, 1}},
        {"the third lies on the second: kept after it",
         {quadAt(A, 0, 0, 50, 50), quadAt(B, 100, 0, 50, 50), quadAt(A, 120, 20, 50, 50)},
         {0, 1, 2}},
        {"closer than a view pixel counts as touching",
         {quadAt(A, 0, 0, 50, 50), quadAt(B, 100, 0, 50, 50), quadAt(A, 150.5f, 0, 50, 50)},
         {0, 1, 2}},
        {"a turned picture's corners reach the other",
         {quadAt(A, 0, 0, 50, 50), quadAt(B, 100, 0, 50, 50), quadAt(A, 44, 0, 50, 50, 45)},
         {0, 1, 2}},
        {"past several others to its own texture, not past one it lies on",
         {quadAt(A, 0, 0, 20, 20), quadAt(B, 100, 0, 20, 20), quadAt(B, 200, 0, 20, 20),
          quadAt(A, 300, 0, 20, 20), quadAt(B, 300, 10, 20, 20), quadAt(A, 305, 5, 5, 5)},
         {0, 3, 1, 2, 4, 5}},
    };
    const engine::Viewport viewport = engine::showAllViewport({960, 640}, {960, 640});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::NullRenderer drawn;
        QuadBatcher batcher;
        batcher.setTarget(&drawn);
        batcher.beginFrame(viewport);
        for (std::size_t i = 0; i < c.quads.size(); ++i) {
            Quad q = c.quads[i];
            // The index travels in the red channel, which has to come through the batcher
            // unchanged; it fits a byte because no row has more than six quads.
            q.color.r = std::uint8_t(i);  // which one it was
            batcher.drawQuad(q);
        }
        batcher.endFrame();
        std::vector<int> order;
        for (const Quad& q : drawn.lastFrameQuads()) order.push_back(q.color.r);
        EXPECT_EQ(order, c.order);
        // A frame of n same-texture runs has n - 1 changes: the first row draws A A B, two batches
        // and one change.
        EXPECT_EQ(batcher.textureChanges(), drawn.lastFrameBatches() - 1);
    }
}

// Random see-through pictures, some turned, at a view scale that is not a whole number:
// the software renderer's picture is the same drawn through the batcher as in tree order.
TEST_F(QuadBatching, TheReorderedFrameHasTheSamePixels) {
    // The quads below hold raw pointers, so this vector must outlive the scenes.
    std::vector<RefPtr<Texture>> textures;
    for (std::uint32_t i = 0; i < 4; ++i) textures.push_back(pattern(24 + int(i) * 8, 20, i));
    const int viewW = 1003, viewH = 667;
    const engine::Viewport viewport =
        engine::showAllViewport({float(viewW), float(viewH)}, {960, 640});
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-20, 940), y(-20, 620), side(4, 120), turn(0, 360);

    SDL_Surface* inOrder =
        SDL_CreateRGBSurfaceWithFormat(0, viewW, viewH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* batched =
        SDL_CreateRGBSurfaceWithFormat(0, viewW, viewH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* inOrderSdl = SDL_CreateSoftwareRenderer(inOrder);
    SDL_Renderer* batchedSdl = SDL_CreateSoftwareRenderer(batched);
    ASSERT_TRUE(inOrderSdl && batchedSdl) << SDL_GetError();
    std::size_t saved = 0;
    {
        // The inner scope ends these wrappers before the SDL renderers they draw with are
        // destroyed.
        engine::SdlRenderer plain(inOrderSdl), target(batchedSdl);
        QuadBatcher batcher;
        batcher.setTarget(&target);
        for (int scene = 0; scene < 40; ++scene) {
            SCOPED_TRACE(scene);
            std::vector<Quad> quads;
            const int count = 10 + scene * 2;
            for (int i = 0; i < count; ++i) {
                const Texture* t = textures[std::size_t(random()) % textures.size()].get();
                const bool turned = random() % 3 == 0;
                const engine::Color4B tint{255, std::uint8_t(random()), 255,
                                           std::uint8_t(random())};
                // One generator feeds all these arguments and C++ does not fix their evaluation
                // order, so scenes can differ between compilers; both paths still draw the same
                // list.
                quads.push_back(quadAt(t, x(random), y(random), side(random), side(random),
                                       turned ? turn(random) : 0, tint));
            }
            plain.beginFrame(viewport);
            for (const Quad& q : quads) plain.drawQuad(q);
            plain.endFrame();
            batcher.beginFrame(viewport);
            for (const Quad& q : quads) batcher.drawQuad(q);
            batcher.endFrame();
            // Summed over the scenes, since a crowded one may leave nothing to regroup.
            saved += batcher.textureChangesInTreeOrder() - batcher.textureChanges();
            int differing = 0;
            // Rows are found through pitch, which may exceed the 4012 bytes of visible pixels;
            // only those bytes are compared, and one unequal byte marks the row.
            for (int row = 0; row < viewH; ++row)
                differing +=
                    std::memcmp(static_cast<std::uint8_t*>(inOrder->pixels) + row * inOrder->pitch,
                                static_cast<std::uint8_t*>(batched->pixels) + row * batched->pitch,
                                std::size_t(viewW) * 4) != 0;
            ASSERT_EQ(differing, 0) << "rows differ";
        }
    }
    // Without this, a batcher that passed its quads straight through would satisfy the pixel
    // check.
    EXPECT_GT(saved, 0u) << "no texture change was saved in any scene";
    SDL_DestroyRenderer(inOrderSdl);
    SDL_DestroyRenderer(batchedSdl);
    SDL_FreeSurface(inOrder);
    SDL_FreeSurface(batched);
}

}  // namespace
}  // namespace res
