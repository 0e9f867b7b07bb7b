#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl_renderer.h"
#include "engine/frame_damage.h"

namespace engine {

class OpacityMap;
struct QuadPlacement;

// What SdlRenderer keeps between frames: the device copies of the pictures (as stored, and
// the shapes and fades made from them), the frame being recorded and the one drawn last.
// Its parts live in one file each: the frame's course and statistics (sdl_renderer.cpp),
// device textures (device_textures.cpp), turned and mirrored copies (shown_copies.cpp), faded
// copies (faded_copies.cpp), the draw of one quad (quad_draw.cpp) and triangle runs
// (triangle_batch.cpp), and the frame kept and drawn again where it changed (damage_draw.cpp).
class SdlRenderer::Impl {
  public:
    explicit Impl(SDL_Renderer* renderer);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void beginFrame(const Viewport& viewport);
    void drawQuad(const Quad& quad);
    void endFrame();
    void invalidateTextures();
    bool prepareTexture(const Texture& texture);
    std::size_t deviceBytesOf(std::uint64_t uid) const;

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
        // Uploaded ahead (prepareTexture) and not drawn yet: its memory copy stays for the
        // shapes its first frame may make.
        bool preparedOnly = false;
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

    // --- device textures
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
    // Lets go of the device copy as stored.
    void dropStored(DeviceTexture& entry);
    // Uploads the picture as stored: from memory, else made from a shown copy, else read
    // again from its file. False when that fails (logged).
    bool makeStored(DeviceTexture& entry, const Texture& texture);

    // --- turned and mirrored copies
    // The whole picture as stored, made from a readable whole shown copy of it; false when
    // there is none.
    bool storedFromShownCopy(const Texture& texture, std::vector<std::uint8_t>* rgba);
    ShownCopy* shownCopy(const Texture& texture, const QuadPlacement& placement);

    // --- faded copies
    // The faded copy of `source` in `texture` at `alpha`, made or brought up to date; null
    // when the picture's pixels are not at hand.
    SDL_Texture* fadedCopy(const Texture& texture, const DeviceTexture& device,
                           const SDL_Rect& source, std::uint8_t alpha);
    // Those of texture `uid` (0: of every texture); `unusedOnly`: only those the frame just
    // drawn did not use (their pictures no longer fade).
    void dropFadedCopies(std::uint64_t uid, bool unusedOnly);

    // --- the draw of one quad
    // False for a quad that cannot change a pixel: fully transparent, or wholly outside the
    // design area. `corners` are its corners in view pixels.
    bool reachesDesignArea(const Quad& quad, const SDL_Vertex (&corners)[4]) const;
    void toView(const Quad& quad, SDL_Vertex (&corners)[4]) const;
    bool coversOutputOpaque(const Quad& quad);
    void drawFrame();
    void drawOne(const Quad& quad);
    // Copies a picture pixel for pixel as its opaque core, without blending, and the edges
    // around it, blended (the same pixels as one blended copy, for a fraction of the cost).
    // False when the picture has no core worth the extra copies.
    bool copyAroundOpaqueCore(DeviceTexture& device, const SDL_Rect& source, const SDL_Rect& dest);
    void sample(SDL_Texture* texture, Sampling& sampling, SDL_ScaleMode mode);

    // --- the frame kept, drawn again where it changed
    // Where drawing clips: the whole output (null) or a rectangle; kept across the switches
    // of render target that reading a texture back makes.
    void setClip(const SDL_Rect* rect);
    void applyClip();
    // The design area in whole pixels, and whether it fills the output.
    SDL_Rect designClip(bool* fills) const;
    // Draws the frame into the kept frame or the output; true when it drew it whole.
    bool drawKeptFrame(bool whole);
    // Whether SDL draws `quad` into a clipped rectangle with the same pixels as unclipped:
    // SDL's software renderer rescales and turns pictures from the edge of the clip.
    bool clipExact(const Quad& quad) const;
    // Widens the damage until every quad that is not drawn the same when clipped lies
    // wholly inside one rectangle or outside all; false when that does not settle.
    bool growAroundClipSensitive();
    void drawDamage();
    // Where the frame is kept between frames: the output itself, when it keeps its pixels
    // (SDL's software renderer), else a target texture of ours. Null when there is none.
    bool keepsFrameInOutput() const { return inPlace_ && !showDamage_; }
    SDL_Texture* keptTarget();
    void dropKeptTarget();
    void outlineDamage(bool whole);

    // --- triangle runs
    void addTriangles(const Quad& quad, const SDL_Vertex (&corners)[4]);
    void flush();

    SDL_Renderer* sdl_;
    Viewport viewport_;
    int outputW_ = 0, outputH_ = 0;
    std::unordered_map<std::uint64_t, DeviceTexture> textures_;
    std::map<ShownKey, ShownCopy> shown_;
    std::map<FadedKey, FadedCopy> faded_;
    bool makesFadedCopies_ = false;  // SDL's software renderer
    std::vector<DrawnQuad> frame_, drawn_;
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

    // Damage: on, the frame drawn last is kept and only the rectangles that changed are
    // drawn again.
    bool damageOnly_ = true, showDamage_ = false;
    bool inPlace_ = false;    // the output keeps its pixels from one frame to the next
    bool keptValid_ = false;  // the kept frame holds drawn_
    SDL_Texture* kept_ = nullptr;
    int keptW_ = 0, keptH_ = 0;
    FrameDamage damage_;
    bool dry_ = false;  // quads go through their bookkeeping, not drawn
    SDL_Rect clip_{};
    bool clipOn_ = false;
    bool lastWhole_ = true;
    long lastDamaged_ = 0;
};

// A device texture of `w` x `h` straight RGBA pixels; `readable`: made as a render target, so
// its pixels can be read back later. Null when SDL refuses.
SDL_Texture* uploadPicture(SDL_Renderer* sdl, const std::uint8_t* rgba, int w, int h,
                           bool readable);

}  // namespace engine
