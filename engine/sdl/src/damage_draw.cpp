#include <algorithm>
#include <utility>

#include "engine/log.h"
#include "engine/texture.h"
#include "quad_placement.h"
#include "sdl_renderer_impl.h"

namespace engine {

namespace {

// Damage over more than this share of the design area: the frame is drawn whole (the list of
// rectangles and the clipped copies cost more than they spare).
constexpr long kWholeFromPercent = 50;
// Rounds of widening the damage around pictures that must not be cut by a clip.
constexpr int kMostGrowRounds = 8;

}  // namespace

void SdlRenderer::Impl::setClip(const SDL_Rect* rect) {
    clipOn_ = rect != nullptr;
    if (rect) clip_ = *rect;
    applyClip();
}

void SdlRenderer::Impl::applyClip() {
    SDL_RenderSetClipRect(sdl_, clipOn_ ? &clip_ : nullptr);
}

SDL_Texture* SdlRenderer::Impl::keptTarget() {
    if (!targets_) return nullptr;
    if (kept_ && (keptW_ != outputW_ || keptH_ != outputH_)) dropKeptTarget();
    if (!kept_ && outputW_ > 0 && outputH_ > 0) {
        kept_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  outputW_, outputH_);
        if (!kept_) {
            log("renderer: no texture to keep the frame in (%s); every frame is drawn whole",
                SDL_GetError());
            targets_ = false;
            return nullptr;
        }
        SDL_SetTextureBlendMode(kept_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(kept_, SDL_ScaleModeNearest);
        keptW_ = outputW_;
        keptH_ = outputH_;
        keptValid_ = false;
        Texture::noteDeviceBytes(std::ptrdiff_t(keptW_) * keptH_ * 4);
    }
    return kept_;
}

void SdlRenderer::Impl::dropKeptTarget() {
    if (kept_) {
        SDL_DestroyTexture(kept_);
        Texture::noteDeviceBytes(-std::ptrdiff_t(keptW_) * keptH_ * 4);
    }
    kept_ = nullptr;
    keptW_ = keptH_ = 0;
    keptValid_ = false;
}

bool SdlRenderer::Impl::clipExact(const Quad& quad) const {
    // OpenGL clips with the scissor, which leaves every pixel's colour as it was.
    if (!inPlace_) return true;
    // Triangles: each pixel is worked out from the triangle itself.
    if (!quad.texture) return true;
    SDL_Vertex corners[4];
    toView(quad, corners);
    const QuadPlacement p =
        placeQuad(corners, quad.texture->pixelsWide(), quad.texture->pixelsHigh());
    if (!p.rectangle) return true;
    // Any other angle is turned by SDL, from wherever the clip cuts it.
    if (p.quarterTurns < 0) return false;
    // A straight copy is cut exactly pixel for pixel; a rescaled one samples from the cut.
    const SDL_Rect shown = pixelRect(turnedBox(p.box, p.quarterTurns));
    int w = p.source.w, h = p.source.h;
    if ((p.quarterTurns + (p.storedTurned ? 1 : 0)) % 2) std::swap(w, h);
    return shown.w == w && shown.h == h;
}

bool SdlRenderer::Impl::growAroundClipSensitive() {
    std::vector<signed char> exact(frame_.size(), -1);
    for (int round = 0; round < kMostGrowRounds; ++round) {
        bool grew = false;
        const std::vector<PixelRect>& boxes = damage_.boxesNow();
        for (std::size_t k = 0; k < boxes.size(); ++k) {
            const PixelRect& box = boxes[k];
            if (box.empty()) continue;
            const std::vector<PixelRect>& rects = damage_.rects();
            for (std::size_t r = 0; r < rects.size(); ++r) {
                if (!rects[r].intersects(box) || rects[r].contains(box)) continue;
                if (exact[k] < 0) exact[k] = clipExact(frame_[k].quad) ? 1 : 0;
                if (!exact[k]) {
                    damage_.add(box);
                    grew = true;
                }
                break;
            }
        }
        if (!grew) return true;
    }
    return false;
}

bool SdlRenderer::Impl::drawKeptFrame(bool whole) {
    ++framesDrawn_;
    drawCalls_ = 0;
    batchTexture_ = nullptr;
    vertices_.clear();
    indices_.clear();

    SDL_Texture* target = nullptr;
    if (damageOnly_ && !keepsFrameInOutput()) target = keptTarget();
    bool keeps = damageOnly_ && (keepsFrameInOutput() || target);
    if (!keeps || !keptValid_) whole = true;
    if (target && SDL_SetRenderTarget(sdl_, target) != 0) {
        log("renderer: cannot draw into the kept frame (%s); every frame is drawn whole",
            SDL_GetError());
        dropKeptTarget();
        targets_ = false;
        target = nullptr;
        keeps = false;
        whole = true;
    }
    if (!whole) {
        bool fills = false;
        const SDL_Rect design = designClip(&fills);
        const PixelRect clip = PixelRect{design.x, design.y, design.w, design.h}.intersected(
            {0, 0, outputW_, outputH_});
        damage_.compare(drawn_, frame_, viewport_, clip);
        if (!growAroundClipSensitive() || damage_.area() * 100 > clip.area() * kWholeFromPercent)
            whole = true;
    }
    if (whole)
        drawFrame();
    else
        drawDamage();
    lastDamaged_ = whole ? 0 : damage_.area();
    setClip(nullptr);
    if (target) {
        SDL_SetRenderTarget(sdl_, nullptr);
        setClip(nullptr);
        SDL_RenderCopy(sdl_, target, nullptr, nullptr);
    }
    if (showDamage_) outlineDamage(whole);
    keptValid_ = keeps;
    lastDrawCalls_ = drawCalls_;
    return whole;
}

void SdlRenderer::Impl::drawDamage() {
    const std::vector<PixelRect>& rects = damage_.rects();
    const std::vector<PixelRect>& boxes = damage_.boxesNow();
    std::vector<char> drawn(frame_.size(), 0);
    for (const PixelRect& r : rects) {
        const SDL_Rect clip{r.x, r.y, r.w, r.h};
        setClip(&clip);
        // The clear of a whole frame, here: SDL's clear ignores the clip.
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(sdl_, &clip);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        for (std::size_t k = 0; k < frame_.size(); ++k) {
            if (!boxes[k].intersects(r)) continue;
            drawOne(frame_[k].quad);
            drawn[k] = 1;
        }
        flush();
    }
    // The rest keep their copies as the whole frame would (uploads, fades, what was drawn).
    dry_ = true;
    for (std::size_t k = 0; k < frame_.size(); ++k)
        if (!drawn[k]) drawOne(frame_[k].quad);
    dry_ = false;
}

void SdlRenderer::Impl::outlineDamage(bool whole) {
    SDL_SetRenderDrawColor(sdl_, 255, 0, 255, 255);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    if (whole) {
        bool fills = false;
        const SDL_Rect design = designClip(&fills);
        SDL_RenderDrawRect(sdl_, &design);
        return;
    }
    for (const PixelRect& r : damage_.rects()) {
        const SDL_Rect rect{r.x, r.y, r.w, r.h};
        SDL_RenderDrawRect(sdl_, &rect);
    }
}

}  // namespace engine
