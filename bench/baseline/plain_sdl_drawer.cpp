/*
 * Uploads a list of textures at construction and then draws frames as batches of triangles that
 * refer to those textures by index. A failed upload clears ok_ but does not stop the rest.
 */
#include "baseline/plain_sdl_drawer.h"

#include <cstdio>

namespace baseline {

PlainSdlDrawer::PlainSdlDrawer(SDL_Renderer* renderer, const std::vector<PlainTexture>& textures)
    : renderer_(renderer) {
    for (const PlainTexture& t : textures) {
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                                 SDL_TEXTUREACCESS_STATIC, t.width, t.height);
        // SDL_UpdateTexture returns 0 on success; the row length is four bytes a pixel, with no
        // padding.
        if (!texture || SDL_UpdateTexture(texture, nullptr, t.rgba.data(), t.width * 4)) {
            std::fprintf(stderr, "baseline: cannot upload a %dx%d texture: %s\n", t.width, t.height,
                         SDL_GetError());
            ok_ = false;
        } else {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        }
        // Pushed even when null, so that later textures keep the index the batches use.
        textures_.push_back(texture);
    }
    // Untextured triangles blend like textured ones.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

PlainSdlDrawer::~PlainSdlDrawer() {
    for (SDL_Texture* t : textures_)
        if (t) SDL_DestroyTexture(t);
}

void PlainSdlDrawer::draw(const PlainFrame& frame) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const PlainBatch& b : frame.batches) {
        // A negative index gives a null texture, and SDL then fills the triangles with their
        // vertex colours.
        SDL_Texture* texture = b.texture >= 0 ? textures_[std::size_t(b.texture)] : nullptr;
        SDL_RenderGeometry(renderer_, texture, b.vertices.data(), int(b.vertices.size()),
                           b.indices.data(), int(b.indices.size()));
    }
}

}  // namespace baseline
