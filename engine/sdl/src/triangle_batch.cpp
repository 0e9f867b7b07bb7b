#include "engine/texture.h"
#include "sdl_renderer_impl.h"

namespace engine {

void SdlRenderer::Impl::addTriangles(const Quad& quad, const SDL_Vertex (&corners)[4]) {
    if (dry_) {
        if (quad.texture) deviceTexture(*quad.texture);
        return;
    }
    if (quad.texture != batchTexture_) {
        flush();
        batchTexture_ = quad.texture;
    }
    const int base = int(vertices_.size());
    vertices_.insert(vertices_.end(), corners, corners + 4);
    // Corners come bottom-left, bottom-right, top-left, top-right. SDL's software renderer
    // takes any two triangles that form an upright rectangle for a plain blit, which would
    // draw a picture stored turned transposed, so quads go as four triangles around their
    // centre, which no blit can stand for.
    SDL_Vertex centre = vertices_[std::size_t(base)];
    centre.position.x = (vertices_[base].position.x + vertices_[base + 3].position.x) / 2;
    centre.position.y = (vertices_[base].position.y + vertices_[base + 3].position.y) / 2;
    centre.tex_coord.x = (vertices_[base].tex_coord.x + vertices_[base + 3].tex_coord.x) / 2;
    centre.tex_coord.y = (vertices_[base].tex_coord.y + vertices_[base + 3].tex_coord.y) / 2;
    vertices_.push_back(centre);
    const int mid = base + 4;
    const int edges[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
    for (const auto& edge : edges) {
        indices_.push_back(base + edge[0]);
        indices_.push_back(base + edge[1]);
        indices_.push_back(mid);
    }
}

void SdlRenderer::Impl::flush() {
    if (indices_.empty()) return;
    SDL_Texture* device = nullptr;
    bool drawable = true;
    if (batchTexture_ != nullptr) {
        const DeviceTexture* entry = deviceTexture(*batchTexture_);
        device = entry->texture;
        drawable = device != nullptr;
        if (device) {
            sample(device, textures_[batchTexture_->uid()].sampling, SDL_ScaleModeLinear);
            SDL_SetTextureColorMod(device, 255, 255, 255);
            SDL_SetTextureAlphaMod(device, 255);
            SDL_SetTextureBlendMode(device, SDL_BLENDMODE_BLEND);
        }
    }
    if (drawable) {
        SDL_RenderGeometry(sdl_, device, vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size()));
        ++drawCalls_;
    }
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
}

}  // namespace engine
