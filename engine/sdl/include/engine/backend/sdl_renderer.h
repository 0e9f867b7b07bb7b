#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "engine/renderer.h"

namespace engine {

// Draws the quads of a frame through an SDL_Renderer (a window's or a software one) the way
// the pictures stand on the screen: a quad that is a rectangle is one SDL_RenderCopy of its
// texture's rectangle (pictures mirrored, turned by whole quarters or stored turned in their
// page come from a copy made once that stands as shown; other angles use SDL_RenderCopyEx),
// without blending where the picture is opaque and not faded (a picture drawn pixel for pixel
// with a large opaque middle: that middle without blending, its edges blended); the clear is
// left out when the
// first picture is opaque and covers the whole output. A copy pixel for pixel samples the
// nearest texel (the same pixels, and far cheaper for a software OpenGL); a scaled or turned
// one filters. Skewed quads go as triangles, one
// SDL_RenderGeometry call per run sharing a texture. Quads that cannot change a pixel (fully
// transparent, or wholly outside the design area) are counted but not drawn.
// Textures are uploaded on first use and again when their pixels change; the device copy
// goes when the Texture dies. The SDL_Renderer stays the caller's: it must outlive this
// object, and presenting the frame is the caller's job too.
class SdlRenderer : public Renderer {
  public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clips drawing to the design area when it does not fill the output (black bars around
    // it). When the output is not the size the viewport was made for (an off-screen shot of
    // a windowed game), the show-all fit is worked out again for the output.
    void beginFrame(const Viewport& viewport) override;
    void drawQuad(const Quad& quad) override;
    // Draws the frame's quads (drawing waits until the whole frame is known).
    void endFrame() override;
    void invalidateTextures() override;
    // Uploads the picture as stored unless a copy of it is on the device already.
    bool prepareTexture(const Texture& texture) override;

    // With this on, a frame whose quads, textures and fit are those of the frame drawn last
    // is not drawn at all (lastFrameDrawn() false), so a window can leave the screen as it
    // is and skip presenting. Off by default: every frame draws.
    void setSkipUnchangedFrames(bool skip);
    // The next frame draws even when unchanged (the window was uncovered, the output lost).
    void redrawNextFrame();
    bool lastFrameDrawn() const;

    // Keeps the frame drawn last (in the output where it keeps its pixels, as SDL's software
    // renderer's does, else in a target texture of its own that is copied to the output
    // each frame) and draws again only the rectangles where the quads differ from that
    // frame's, each clipped, with the same pixels as the whole frame drawn anew. A frame
    // whose damage covers most of the design area, whose fit changed, or that follows
    // redrawNextFrame() or a lost device is drawn whole. On by default.
    void setDrawsOnlyDamage(bool damageOnly);
    // Outlines each frame's damaged rectangles on the output (not in the kept frame): for a
    // look at what the frames draw again. Off by default.
    void setShowsDamage(bool show);
    // Leaves kinds of change (FrameDamage::Kind) out of the damage: for tests only.
    void setComparedDamageKinds(unsigned kinds);
    // The last frame drawn: whether whole, and the pixels drawn again when not.
    bool lastFrameDrawnWhole() const;
    long lastFrameDamagedPixels() const;

    // Counts of the last finished frame: quads handed in, and SDL draw calls made (a copy,
    // or a run of triangles).
    std::size_t lastFrameQuads() const;
    std::size_t lastFrameDrawCalls() const;
    // Holds each picture once, on the device, as the frames draw it. A picture's memory copy
    // goes (Texture::releasePixels) at the end of the frame that gave it a device copy. Of a
    // whole picture drawn in several shapes (as stored, mirrored, turned), a frame that makes
    // a new shape lets go of the shapes it did not draw; any copy not drawn for a second goes
    // too, as long as a copy it can be made again from stays. New shapes are made from the
    // memory copy when it is at hand, else from a copy on the device read back (device copies
    // are render targets for that), so a picture is read again from its file only when no
    // copy of it is left (after the device lost its textures). For the renderer that draws
    // the game's frames; an off-screen renderer made for one shot leaves every copy. Off by
    // default.
    void setReleasesUploadedPixels(bool release);
    // Device copies currently held, and uploads made since construction.
    std::size_t residentTextures() const;
    std::uint64_t textureUploads() const;
    // Bytes this renderer holds on the device for one texture: as stored, shown and faded
    // copies.
    std::size_t deviceBytesOf(std::uint64_t uid) const;
    // The fit used by the current (or last) frame.
    const Viewport& viewport() const;

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// The show-all fit of `design` into a view of `view` pixels: uniform scale by the smaller
// ratio, centred, bars on the remaining sides.
Viewport showAllViewport(const Size& view, const Size& design);

}  // namespace engine
