#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/texture.h"
#include "picture_shapes.h"
#include "quad_placement.h"
#include "sdl_renderer_impl.h"

namespace engine {

namespace {

// A picture fading on the software renderer is drawn from a copy with its alpha applied from
// this size on: SDL's blend with an alpha of the picture's own costs about 18 ns a pixel here,
// the copy and a plain blend about 4 (a 760x300 picture: 4.1 ms against 0.9 ms).
// Below it the saving is under a millisecond, and the picture keeps SDL's own blend, pixel for
// pixel what any SDL program draws (the plain blend rounds differently, by up to 2 in 255).
constexpr long kSmallestFadedCopy = 256 * 256;

}  // namespace

void SdlRenderer::Impl::toView(const Quad& quad, SDL_Vertex (&corners)[4]) const {
    const Rect& area = viewport_.designArea;
    const float scale = viewport_.scale;
    const SDL_Color color{quad.color.r, quad.color.g, quad.color.b, quad.color.a};
    for (int i = 0; i < 4; ++i) {
        const Vertex& c = quad.corners[i];
        corners[i].position.x = area.minX() + c.x * scale;
        corners[i].position.y = area.maxY() - c.y * scale;
        corners[i].color = color;
        corners[i].tex_coord.x = c.u;
        corners[i].tex_coord.y = c.v;
    }
}

bool SdlRenderer::Impl::reachesDesignArea(const Quad& quad, const SDL_Vertex (&corners)[4]) const {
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

bool SdlRenderer::Impl::coversOutputOpaque(const Quad& quad) {
    if (!quad.texture || quad.color.a != 255) return false;
    SDL_Vertex corners[4];
    toView(quad, corners);
    const QuadPlacement p =
        placeQuad(corners, quad.texture->pixelsWide(), quad.texture->pixelsHigh());
    if (!p.rectangle || p.quarterTurns < 0) return false;
    const SDL_Rect shown = pixelRect(turnedBox(p.box, p.quarterTurns));
    if (shown.x > 0 || shown.y > 0 || shown.x + shown.w < outputW_ || shown.y + shown.h < outputH_)
        return false;
    const DeviceTexture* device = entryFor(*quad.texture);
    return !device->failed && device->opacity && device->opacity->opaque(p.source);
}

void SdlRenderer::Impl::sample(SDL_Texture* texture, Sampling& sampling, SDL_ScaleMode mode) {
    if (sampling.mode != mode) {
        // The renderer may still hold this frame's earlier draws of the texture in its queue;
        // they must keep the sampling they were made with.
        if (sampling.usedInFrame == framesDrawn_) SDL_RenderFlush(sdl_);
        SDL_SetTextureScaleMode(texture, mode);
        sampling.mode = mode;
    }
    sampling.usedInFrame = framesDrawn_;
}

SDL_Rect SdlRenderer::Impl::designClip(bool* fills) const {
    const Rect& area = viewport_.designArea;
    const SDL_Rect clip{int(std::lround(area.minX())), int(std::lround(area.minY())),
                        int(std::lround(area.size.width)), int(std::lround(area.size.height))};
    *fills =
        clip.x <= 0 && clip.y <= 0 && clip.x + clip.w >= outputW_ && clip.y + clip.h >= outputH_;
    return clip;
}

void SdlRenderer::Impl::drawFrame() {
    // Whatever pokes past the design area stays under the bars, as on the phone.
    bool fills = false;
    const SDL_Rect clip = designClip(&fills);
    setClip(nullptr);
    // An opaque picture over the whole output leaves nothing of a clear to see.
    if (frame_.empty() || !fills || !coversOutputOpaque(frame_.front().quad)) {
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
    }
    if (!fills) setClip(&clip);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    for (const DrawnQuad& r : frame_) drawOne(r.quad);
    flush();
}

void SdlRenderer::Impl::drawOne(const Quad& quad) {
    SDL_Vertex corners[4];
    toView(quad, corners);
    // A quad that cannot change a pixel still gets its device copy, so a picture that fades in
    // or slides in is uploaded when it first comes, not in the frame it first shows.
    const bool reaches = reachesDesignArea(quad, corners);
    if (!quad.texture) {
        if (reaches) addTriangles(quad, corners);
        return;
    }
    const QuadPlacement p =
        placeQuad(corners, quad.texture->pixelsWide(), quad.texture->pixelsHigh());
    if (!p.rectangle) {
        if (reaches)
            addTriangles(quad, corners);
        else
            deviceTexture(*quad.texture);
        return;
    }
    const bool plain = !p.storedTurned && !p.flipX && !p.flipY && p.quarterTurns == 0;
    ShownCopy* copy = nullptr;
    SDL_FRect box = p.box;
    double angle = p.angle;
    bool flipX = p.flipX, flipY = p.flipY;
    if (!plain && p.quarterTurns >= 0) {
        // Turned by whole quarters and mirrored: a copy made once, standing as shown.
        copy = shownCopy(*quad.texture, p);
        if (copy) {
            box = turnedBox(p.box, p.quarterTurns);
            angle = 0;
            flipX = flipY = false;
        }
    } else if (p.storedTurned) {
        // Any other angle: the upright copy, which SDL turns and mirrors.
        QuadPlacement upright = p;
        upright.flipX = upright.flipY = false;
        upright.quarterTurns = 0;
        copy = shownCopy(*quad.texture, upright);
    }
    // A page region stored turned cannot be blitted as it is; triangles map it right.
    if (p.storedTurned && !copy) {
        if (reaches)
            addTriangles(quad, corners);
        else
            deviceTexture(*quad.texture);
        return;
    }
    // Drawn from its shown copy alone, a picture needs no copy as it is stored.
    DeviceTexture* device = copy ? entryFor(*quad.texture) : deviceTexture(*quad.texture);
    if ((!copy && !device->texture) || !reaches) return;

    SDL_Texture* texture = copy ? copy->texture : device->texture;
    const SDL_Rect source = copy ? SDL_Rect{0, 0, copy->width, copy->height} : p.source;
    const bool straight = angle == 0 && !flipX && !flipY;
    const bool fades = makesFadedCopies_ && !copy && straight && quad.color.a < 255 &&
                       quad.color.r == 255 && quad.color.g == 255 && quad.color.b == 255 &&
                       long(source.w) * source.h >= kSmallestFadedCopy;
    if (dry_) {
        // Not drawn this frame, but its fade goes on as if it were.
        if (fades) fadedCopy(*quad.texture, *device, source, quad.color.a);
        return;
    }
    const bool opaque = copy ? copy->opaque : device->opacity && device->opacity->opaque(p.source);
    flush();
    const SDL_Rect dest = pixelRect(box);
    const bool pixelForPixel = straight && dest.w == source.w && dest.h == source.h;
    sample(texture, copy ? copy->sampling : device->sampling,
           pixelForPixel ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetTextureColorMod(texture, quad.color.r, quad.color.g, quad.color.b);
    SDL_SetTextureAlphaMod(texture, quad.color.a);
    SDL_SetTextureBlendMode(
        texture, opaque && quad.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (!copy && pixelForPixel && !opaque && quad.color.a == 255 &&
        copyAroundOpaqueCore(*device, source, dest))
        return;
    if (fades) {
        if (SDL_Texture* faded = fadedCopy(*quad.texture, *device, source, quad.color.a)) {
            SDL_SetTextureScaleMode(faded,
                                    pixelForPixel ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
            SDL_RenderCopy(sdl_, faded, nullptr, &dest);
            ++drawCalls_;
            return;
        }
    }
    ++drawCalls_;
    if (straight) {
        SDL_RenderCopy(sdl_, texture, &source, &dest);
        return;
    }
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(sdl_, texture, &source, &box, angle, nullptr, SDL_RendererFlip(flip));
}

bool SdlRenderer::Impl::copyAroundOpaqueCore(DeviceTexture& device, const SDL_Rect& source,
                                             const SDL_Rect& dest) {
    // Below this the extra copies cost more than the blending they save.
    constexpr long kSmallestCore = 64 * 64;
    if (!device.opacity) return false;
    const auto key = std::make_tuple(source.x, source.y, source.w, source.h);
    auto it = device.cores.find(key);
    if (it == device.cores.end())
        it = device.cores.emplace(key, device.opacity->opaqueCore(source)).first;
    const SDL_Rect& core = it->second;
    const long coreArea = long(core.w) * core.h;
    if (coreArea < kSmallestCore || coreArea * 4 < long(source.w) * source.h) return false;

    const int right = source.x + source.w, bottom = source.y + source.h;
    const SDL_Rect edges[4] = {
        {source.x, source.y, source.w, core.y - source.y},                  // above
        {source.x, core.y + core.h, source.w, bottom - (core.y + core.h)},  // below
        {source.x, core.y, core.x - source.x, core.h},                      // left
        {core.x + core.w, core.y, right - (core.x + core.w), core.h},       // right
    };
    const auto copyPart = [&](const SDL_Rect& part) {
        const SDL_Rect to{dest.x + part.x - source.x, dest.y + part.y - source.y, part.w, part.h};
        SDL_RenderCopy(sdl_, device.texture, &part, &to);
        ++drawCalls_;
    };
    SDL_SetTextureBlendMode(device.texture, SDL_BLENDMODE_NONE);
    copyPart(core);
    SDL_SetTextureBlendMode(device.texture, SDL_BLENDMODE_BLEND);
    for (const SDL_Rect& edge : edges)
        if (edge.w > 0 && edge.h > 0) copyPart(edge);
    return true;
}

}  // namespace engine
