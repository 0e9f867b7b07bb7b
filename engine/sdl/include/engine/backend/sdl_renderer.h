#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/renderer.h"

namespace engine {

// Draws the quads of a frame through an SDL_Renderer (a window's or a software one) as
// textured triangles, one SDL_RenderGeometry call per run of quads sharing a texture.
// Quads that cannot change a pixel (fully transparent, or wholly outside the design area)
// are counted but not drawn.
// Textures are uploaded on first use and again when their pixels change; the device copy
// goes when the Texture dies. The SDL_Renderer stays the caller's: it must outlive this
// object, and presenting the frame is the caller's job too.
class SdlRenderer : public Renderer {
  public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears the whole output black and clips drawing to the design area. When the output
    // is not the size the viewport was made for (an off-screen shot of a windowed game), the
    // show-all fit is worked out again for the output.
    void beginFrame(const Viewport& viewport) override;
    void drawQuad(const Quad& quad) override;
    void endFrame() override;
    void invalidateTextures() override;

    // Counts of the last finished frame.
    std::size_t lastFrameQuads() const { return lastQuads_; }
    std::size_t lastFrameDrawCalls() const { return lastDrawCalls_; }
    // After an upload, let the picture's memory copy go (Texture::releasePixels), so a
    // picture is held once, on the device. For the renderer that draws the game's frames; an
    // off-screen renderer made for one shot leaves the copies to the next one. Off by default.
    void setReleasesUploadedPixels(bool release) { releasesUploadedPixels_ = release; }
    // Device copies currently held, and uploads made since construction.
    std::size_t residentTextures() const { return textures_.size(); }
    std::uint64_t textureUploads() const { return uploads_; }
    // The fit used by the current (or last) frame.
    const Viewport& viewport() const { return viewport_; }

  private:
    struct DeviceTexture {
        SDL_Texture* texture;  // null when the upload failed; not retried until it changes
        std::uint64_t generation;
        std::size_t bytes;  // what it takes on the device, reported to Texture
    };
    static void onTextureDestroyed(std::uint64_t uid, void* self);
    void destroy(const DeviceTexture& device);
    SDL_Texture* deviceTexture(const Texture& texture);
    // False for a quad that cannot change a pixel: fully transparent, or wholly outside the
    // design area. `corners` are its corners in view pixels.
    bool reachesDesignArea(const Quad& quad, const SDL_Vertex (&corners)[4]) const;
    void flush();

    SDL_Renderer* sdl_;
    Viewport viewport_;
    std::unordered_map<std::uint64_t, DeviceTexture> textures_;
    const Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::size_t quads_ = 0, drawCalls_ = 0;
    std::size_t lastQuads_ = 0, lastDrawCalls_ = 0;
    std::uint64_t uploads_ = 0;
    bool releasesUploadedPixels_ = false;
};

// The show-all fit of `design` into a view of `view` pixels: uniform scale by the smaller
// ratio, centred, bars on the remaining sides.
Viewport showAllViewport(const Size& view, const Size& design);

}  // namespace engine
