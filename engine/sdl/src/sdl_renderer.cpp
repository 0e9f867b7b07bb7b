#include "engine/backend/sdl_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/texture.h"

namespace engine {

Viewport showAllViewport(const Size& view, const Size& design) {
    Viewport v;
    v.viewSize = view;
    v.designSize = design;
    if (design.width <= 0 || design.height <= 0) return v;
    v.scale = std::min(view.width / design.width, view.height / design.height);
    float w = design.width * v.scale, h = design.height * v.scale;
    v.designArea = Rect((view.width - w) / 2, (view.height - h) / 2, w, h);
    return v;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : sdl_(renderer) {
    Texture::addDestroyListener(&SdlRenderer::onTextureDestroyed, this);
}

SdlRenderer::~SdlRenderer() {
    Texture::removeDestroyListener(&SdlRenderer::onTextureDestroyed, this);
    invalidateTextures();
}

void SdlRenderer::onTextureDestroyed(std::uint64_t uid, void* self) {
    auto* r = static_cast<SdlRenderer*>(self);
    auto it = r->textures_.find(uid);
    if (it == r->textures_.end()) return;
    r->destroy(it->second);
    r->textures_.erase(it);
}

void SdlRenderer::destroy(const DeviceTexture& device) {
    if (!device.texture) return;
    SDL_DestroyTexture(device.texture);
    Texture::noteDeviceBytes(-std::ptrdiff_t(device.bytes));
}

void SdlRenderer::invalidateTextures() {
    for (auto& entry : textures_) destroy(entry.second);
    textures_.clear();
}

void SdlRenderer::beginFrame(const Viewport& viewport) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    const Size output{float(w), float(h)};
    viewport_ =
        output == viewport.viewSize ? viewport : showAllViewport(output, viewport.designSize);

    quads_ = drawCalls_ = 0;
    batchTexture_ = nullptr;
    vertices_.clear();
    indices_.clear();

    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    // Whatever pokes past the design area stays under the bars, as on the phone.
    const Rect& area = viewport_.designArea;
    SDL_Rect clip{int(std::lround(area.minX())), int(std::lround(area.minY())),
                  int(std::lround(area.size.width)), int(std::lround(area.size.height))};
    SDL_RenderSetClipRect(sdl_, &clip);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

SDL_Texture* SdlRenderer::deviceTexture(const Texture& texture) {
    auto it = textures_.find(texture.uid());
    if (it != textures_.end()) {
        if (it->second.generation == texture.generation()) return it->second.texture;
        destroy(it->second);
        textures_.erase(it);
    }
    SDL_Texture* device = nullptr;
    int w = texture.pixelsWide(), h = texture.pixelsHigh();
    // Waits for a picture still being decoded on a worker thread.
    const std::vector<std::uint8_t>& pixels = texture.pixels();
    if (w > 0 && h > 0 && pixels.size() >= std::size_t(w) * h * 4) {
        device = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (device == nullptr || SDL_UpdateTexture(device, nullptr, pixels.data(), w * 4)) {
            log("renderer: cannot upload %s (%dx%d): %s", texture.sourcePath().c_str(), w, h,
                SDL_GetError());
            if (device) SDL_DestroyTexture(device);
            device = nullptr;
        } else {
            SDL_SetTextureBlendMode(device, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(device, SDL_ScaleModeLinear);
            ++uploads_;
        }
    }
    const std::size_t bytes = device ? texture.byteSize() : 0;
    Texture::noteDeviceBytes(std::ptrdiff_t(bytes));
    textures_[texture.uid()] = DeviceTexture{device, texture.generation(), bytes};
    // The device copy is the one that is drawn; the memory copy would only double it.
    if (device && releasesUploadedPixels_) texture.releasePixels();
    return device;
}

void SdlRenderer::drawQuad(const Quad& quad) {
    ++quads_;
    const Rect& area = viewport_.designArea;
    const float scale = viewport_.scale;
    const SDL_Color color{quad.color.r, quad.color.g, quad.color.b, quad.color.a};
    SDL_Vertex corners[4];
    for (int i = 0; i < 4; ++i) {
        const Vertex& c = quad.corners[i];
        corners[i].position.x = area.minX() + c.x * scale;
        corners[i].position.y = area.maxY() - c.y * scale;
        corners[i].color = color;
        corners[i].tex_coord.x = c.u;
        corners[i].tex_coord.y = c.v;
    }
    if (!reachesDesignArea(quad, corners)) {
        // SDL's software renderer would still copy the whole picture (and flip a copy of a
        // mirrored one) for no pixel. The device copy is made all the same, so a picture
        // that fades in or slides in is uploaded when it first comes, as before.
        if (quad.texture) deviceTexture(*quad.texture);
        return;
    }
    if (quad.texture != batchTexture_) {
        flush();
        batchTexture_ = quad.texture;
    }
    const int base = int(vertices_.size());
    vertices_.insert(vertices_.end(), corners, corners + 4);
    // Corners come bottom-left, bottom-right, top-left, top-right.
    const bool turned = quad.corners[0].u == quad.corners[1].u;
    if (!turned) {
        for (int i : {0, 1, 2, 2, 1, 3}) indices_.push_back(base + i);
        return;
    }
    // A picture stored turned in its page: SDL's software renderer takes any two triangles
    // that form a rectangle for a plain blit and would draw the picture transposed, so such
    // a quad goes as four triangles around its centre, which no blit can stand for.
    SDL_Vertex centre = vertices_[base];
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

bool SdlRenderer::reachesDesignArea(const Quad& quad, const SDL_Vertex (&corners)[4]) const {
    // Blending a fully transparent quad leaves every pixel as it was.
    if (quad.color.a == 0) return false;
    float minX = corners[0].position.x, maxX = minX;
    float minY = corners[0].position.y, maxY = minY;
    for (const SDL_Vertex& v : corners) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    // Drawing is clipped to the design area (its rounded pixels: a pixel of margin).
    const Rect& area = viewport_.designArea;
    constexpr float kMargin = 1;
    return maxX > area.minX() - kMargin && minX < area.maxX() + kMargin &&
           maxY > area.minY() - kMargin && minY < area.maxY() + kMargin;
}

void SdlRenderer::flush() {
    if (indices_.empty()) return;
    SDL_Texture* device = nullptr;
    bool drawable = true;
    if (batchTexture_ != nullptr) {
        device = deviceTexture(*batchTexture_);
        drawable = device != nullptr;
    }
    if (drawable) {
        SDL_RenderGeometry(sdl_, device, vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size()));
        ++drawCalls_;
    }
    vertices_.clear();
    indices_.clear();
}

void SdlRenderer::endFrame() {
    flush();
    batchTexture_ = nullptr;
    lastQuads_ = quads_;
    lastDrawCalls_ = drawCalls_;
}

}  // namespace engine
