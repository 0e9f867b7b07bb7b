/*
 * Draws each frame twice, once through a renderer that redraws only damage and once through one
 * that redraws everything, and compares the pixels. Frame calls go to both in the same order.
 * Ending a frame draws both, reads both outputs back and updates the running counts. If either SDL
 * renderer is absent, no drawing pair is made and the frame calls do nothing.
 */
#include "engine/backend/damage_check.h"

#include <cstring>

namespace engine {

DamageCheck::DamageCheck(int width, int height) : ownsRenderers_(true) {
    damagedSurface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    wholeSurface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (damagedSurface_) damagedSdl_ = SDL_CreateSoftwareRenderer(damagedSurface_);
    if (wholeSurface_) wholeSdl_ = SDL_CreateSoftwareRenderer(wholeSurface_);
    start();
}

DamageCheck::DamageCheck(SDL_Renderer* damaged, SDL_Renderer* whole)
    : damagedSdl_(damaged), wholeSdl_(whole) {
    start();
}

void DamageCheck::start() {
    if (!damagedSdl_ || !wholeSdl_) return;
    // Renderers handed in may be OpenGL ones, so each gets a 1x1 texture to upload to. The
    // software pair needs none, and its null markers turn makeCurrent() into a no-op.
    if (!ownsRenderers_) {
        damagedMarker_ =
            SDL_CreateTexture(damagedSdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
        wholeMarker_ =
            SDL_CreateTexture(wholeSdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    }
    damaged_ = std::make_unique<SdlRenderer>(damagedSdl_);
    whole_ = std::make_unique<SdlRenderer>(wholeSdl_);
    // The reference side. The other keeps the default, drawing only damage.
    whole_->setDrawsOnlyDamage(false);
}

DamageCheck::~DamageCheck() {
    // Users go before what they use: the drawing objects, then the markers, the SDL renderers, and
    // last the surfaces those draw into.
    damaged_.reset();
    whole_.reset();
    if (damagedMarker_) SDL_DestroyTexture(damagedMarker_);
    if (wholeMarker_) SDL_DestroyTexture(wholeMarker_);
    if (!ownsRenderers_) return;
    if (damagedSdl_) SDL_DestroyRenderer(damagedSdl_);
    if (wholeSdl_) SDL_DestroyRenderer(wholeSdl_);
    if (damagedSurface_) SDL_FreeSurface(damagedSurface_);
    if (wholeSurface_) SDL_FreeSurface(wholeSurface_);
}

void DamageCheck::beginFrame(const Viewport& viewport) {
    if (!damaged_) return;
    damaged_->beginFrame(viewport);
    whole_->beginFrame(viewport);
}

void DamageCheck::drawQuad(const Quad& quad) {
    if (!damaged_) return;
    damaged_->drawQuad(quad);
    whole_->drawQuad(quad);
}

void DamageCheck::makeCurrent(SDL_Renderer*, SDL_Texture* marker) {
    // SDL's OpenGL ES renderer switches render targets and reads pixels without making its
    // context current: with two renderers in turn, the other's may be. An upload makes it so.
    if (!marker) return;
    const std::uint32_t pixel = 0;
    SDL_UpdateTexture(marker, nullptr, &pixel, 4);
}

bool DamageCheck::read(SDL_Renderer* sdl, SDL_Texture* marker, std::vector<std::uint8_t>& rgba) {
    makeCurrent(sdl, marker);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl, &w, &h) != 0) return false;
    rgba.resize(std::size_t(w) * std::size_t(h) * 4);
    return SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
}

void DamageCheck::endFrame() {
    if (!damaged_) return;
    makeCurrent(damagedSdl_, damagedMarker_);
    damaged_->endFrame();
    makeCurrent(wholeSdl_, wholeMarker_);
    whole_->endFrame();
    ++frames_;
    if (!damaged_->lastFrameDrawnWhole()) {
        ++inPart_;
        pixelsAgain_ += damaged_->lastFrameDamagedPixels();
    }
    lastDiffering_ = 0;
    if (!read(damagedSdl_, damagedMarker_, damagedPixels_) ||
        !read(wholeSdl_, wholeMarker_, wholePixels_) ||
        damagedPixels_.size() != wholePixels_.size()) {
        lastDiffering_ = -1;  // nothing to compare: counted as differing
    } else if (damagedPixels_ != wholePixels_) {
        // Steps by whole pixels of four bytes, so a pixel that differs in three channels still
        // counts once.
        for (std::size_t i = 0; i < damagedPixels_.size(); i += 4)
            lastDiffering_ += std::memcmp(&damagedPixels_[i], &wholePixels_[i], 4) != 0;
    }
    // -1 is nonzero, so an unreadable frame counts too. `differing_` rises only on such frames,
    // and its old value 0 marks the first. The index is zero-based: with `frames_` already at 3,
    // it is 2.
    if (lastDiffering_ && differing_++ == 0) {
        firstDiffering_ = frames_ - 1;
        firstDifferingPixels_ = lastDiffering_;
    }
}

bool DamageCheck::prepareTexture(const Texture& texture) {
    if (!damaged_) return false;
    makeCurrent(damagedSdl_, damagedMarker_);
    const bool made = damaged_->prepareTexture(texture);
    makeCurrent(wholeSdl_, wholeMarker_);
    // The call stands left of `||` so that it runs even when `made` is true; otherwise the second
    // renderer would miss its upload.
    return whole_->prepareTexture(texture) || made;
}

void DamageCheck::invalidateTextures() {
    if (!damaged_) return;
    damaged_->invalidateTextures();
    whole_->invalidateTextures();
}

}  // namespace engine
