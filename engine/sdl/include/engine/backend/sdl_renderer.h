#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/renderer.h"

namespace engine {

class OpacityMap;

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

    // With this on, a frame whose quads, textures and fit are those of the frame drawn last
    // is not drawn at all (lastFrameDrawn() false), so a window can leave the screen as it
    // is and skip presenting. Off by default: every frame draws.
    void setSkipUnchangedFrames(bool skip) { skipUnchanged_ = skip; }
    // The next frame draws even when unchanged (the window was uncovered, the output lost).
    void redrawNextFrame() { forceRedraw_ = true; }
    bool lastFrameDrawn() const { return lastDrawn_; }

    // Counts of the last finished frame: quads handed in, and SDL draw calls made (a copy,
    // or a run of triangles).
    std::size_t lastFrameQuads() const { return lastQuads_; }
    std::size_t lastFrameDrawCalls() const { return lastDrawCalls_; }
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
    void setReleasesUploadedPixels(bool release) { releasesUploadedPixels_ = release; }
    // Device copies currently held, and uploads made since construction.
    std::size_t residentTextures() const { return textures_.size(); }
    std::uint64_t textureUploads() const { return uploads_; }
    // Bytes this renderer holds on the device for one texture: as stored, shown and faded
    // copies.
    std::size_t deviceBytesOf(std::uint64_t uid) const;
    // The fit used by the current (or last) frame.
    const Viewport& viewport() const { return viewport_; }

  private:
    // How a device texture is sampled now, and in which frame it was last drawn.
    struct Sampling {
        SDL_ScaleMode mode = SDL_ScaleModeLinear;
        std::uint64_t usedInFrame = 0;
    };
    struct DeviceTexture {
        // The picture as stored; null until it is drawn as it stands, or when the upload
        // failed (`failed`: not retried until the texture changes).
        SDL_Texture* texture = nullptr;
        bool failed = false;
        // Made as a render target, so its pixels can be read back for new shown copies.
        bool readable = false;
        std::uint64_t lastDrawnAsStored = 0;  // the frame that last drew `texture`
        std::uint64_t lastMade = 0;           // the frame that last made a copy of the picture
        std::uint64_t generation = 0;
        std::shared_ptr<const OpacityMap> opacity;
        // Opaque cores of the rectangles drawn from it (x, y, w, h of the rectangle).
        std::map<std::tuple<int, int, int, int>, SDL_Rect> cores;
        Sampling sampling;
        std::size_t bytes = 0;  // on the device, as reported to Texture
        const Texture* source = nullptr;
        std::size_t shownCopies = 0;  // of it in shown_
    };
    // A picture copied once the way it stands on the screen.
    struct ShownCopy {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool opaque = false;
        Sampling sampling;
        std::size_t bytes = 0;
        std::uint64_t lastDrawn = 0;
        bool readable = false;
        // The copy is of the whole picture, not stored turned: the picture as stored can be
        // made from it, and every other shape.
        bool whole = false;
        bool flipX = false, flipY = false;
        int quarterTurns = 0;
    };
    // A picture drawn at an alpha below 255 with that alpha already in its pixels: SDL's
    // software renderer blends a picture with an alpha of its own through a generic blitter
    // several times slower than its plain blend. One per picture rectangle while it fades
    // (with no texture: the alpha it was last drawn at, to tell a fade from a steady alpha).
    struct FadedCopy {
        SDL_Texture* texture = nullptr;
        std::uint64_t generation = 0;
        int alpha = -1;
        std::uint64_t usedInFrame = 0;
        // The rectangle's pixels read back from the device copy, when the picture's memory
        // copy was gone as the fade began.
        std::vector<std::uint8_t> pixels;
        std::size_t bytes = 0;  // the copy and those pixels
    };
    // Texture uid and source rectangle.
    using FadedKey = std::tuple<std::uint64_t, int, int, int, int>;
    // Texture uid, generation, source rectangle and the shape (turn, mirror) of the copy.
    using ShownKey = std::tuple<std::uint64_t, std::uint64_t, int, int, int, int, int>;
    struct Recorded {
        Quad quad;
        std::uint64_t uid, generation;
        bool operator==(const Recorded& o) const;
    };

    static void onTextureDestroyed(std::uint64_t uid, void* self);
    void forget(std::uint64_t uid);
    // Lets go of memory copies and shown copies no longer needed (setReleasesUploadedPixels).
    void releaseSettledCopies();
    // The renderer's record of a texture (made, with its opacity, on first use); no upload.
    DeviceTexture* entryFor(const Texture& texture);
    // The record with the picture as stored uploaded (texture null if that failed).
    DeviceTexture* deviceTexture(const Texture& texture);
    // Reads `region` of a readable device copy back into `rgba`; false when it cannot.
    bool readBack(SDL_Texture* texture, const SDL_Rect& region, std::vector<std::uint8_t>* rgba);
    // The whole picture as stored, made from a readable whole shown copy of it; false when
    // there is none.
    bool storedFromShownCopy(const Texture& texture, std::vector<std::uint8_t>* rgba);
    // Lets go of the device copy as stored.
    void dropStored(DeviceTexture& entry);
    // Uploads the picture as stored: from memory, else made from a shown copy, else read
    // again from its file. False when that fails (logged).
    bool makeStored(DeviceTexture& entry, const Texture& texture);
    ShownCopy* shownCopy(const Texture& texture, const struct QuadPlacement& placement);
    // False for a quad that cannot change a pixel: fully transparent, or wholly outside the
    // design area. `corners` are its corners in view pixels.
    bool reachesDesignArea(const Quad& quad, const SDL_Vertex (&corners)[4]) const;
    void toView(const Quad& quad, SDL_Vertex (&corners)[4]) const;
    bool coversOutputOpaque(const Quad& quad);
    void drawFrame();
    void drawOne(const Quad& quad);
    void addTriangles(const Quad& quad, const SDL_Vertex (&corners)[4]);
    // Copies a picture pixel for pixel as its opaque core, without blending, and the edges
    // around it, blended (the same pixels as one blended copy, for a fraction of the cost).
    // False when the picture has no core worth the extra copies.
    bool copyAroundOpaqueCore(DeviceTexture& device, const SDL_Rect& source, const SDL_Rect& dest);
    void sample(SDL_Texture* texture, Sampling& sampling, SDL_ScaleMode mode);
    // The faded copy of `source` in `texture` at `alpha`, made or brought up to date; null
    // when the picture's pixels are not at hand.
    SDL_Texture* fadedCopy(const Texture& texture, const DeviceTexture& device,
                           const SDL_Rect& source, std::uint8_t alpha);
    // Those of texture `uid` (0: of every texture); `unusedOnly`: only those the frame just
    // drawn did not use (their pictures no longer fade).
    void dropFadedCopies(std::uint64_t uid, bool unusedOnly);
    void flush();

    SDL_Renderer* sdl_;
    Viewport viewport_;
    int outputW_ = 0, outputH_ = 0;
    std::unordered_map<std::uint64_t, DeviceTexture> textures_;
    std::map<ShownKey, ShownCopy> shown_;
    std::map<FadedKey, FadedCopy> faded_;
    bool makesFadedCopies_ = false;  // SDL's software renderer
    std::vector<Recorded> frame_, drawn_;
    // The copies the last frame drawn used (as stored; shown): a frame left as it was still
    // shows them.
    std::vector<std::uint64_t> storedUsed_;
    std::vector<ShownKey> shownUsed_;
    Viewport drawnViewport_;
    bool skipUnchanged_ = false, forceRedraw_ = true, lastDrawn_ = false;
    const Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::size_t drawCalls_ = 0;
    std::uint64_t framesDrawn_ = 0;
    std::size_t lastQuads_ = 0, lastDrawCalls_ = 0;
    std::uint64_t uploads_ = 0;
    std::uint64_t frames_ = 0;
    bool releasesUploadedPixels_ = false;
    bool targets_ = false;  // the renderer can draw into (and read back) textures
};

// The show-all fit of `design` into a view of `view` pixels: uniform scale by the smaller
// ratio, centred, bars on the remaining sides.
Viewport showAllViewport(const Size& view, const Size& design);

}  // namespace engine
