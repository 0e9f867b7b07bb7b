/*
 * Runs the renderer's frame cycle and forwards the public calls to Impl, which holds all the
 * state. A frame goes through beginFrame, one drawQuad per quad, then endFrame: quads are only
 * recorded until endFrame compares them with the frame drawn last. It then either leaves the
 * screen as it is or draws, wholly or where it changed, and keeps the list for the next
 * comparison. The setters change flags that endFrame reads, so they take effect at the next one.
 */
#include "engine/backend/sdl_renderer.h"

#include <algorithm>
#include <cstring>

#include "engine/texture.h"
#include "sdl_renderer_impl.h"

namespace engine {

namespace {

// Every field of the two quads alike (the damage's comparison can leave kinds out).
bool sameQuads(const std::vector<DrawnQuad>& a, const std::vector<DrawnQuad>& b) {
    // The texture pointers are neither compared nor followed: uid and generation, noted in
    // drawQuad, stand for them, so a texture gone since the last frame does no harm here.
    const auto alike = [](const DrawnQuad& p, const DrawnQuad& q) {
        if (p.uid != q.uid || p.generation != q.generation) return false;
        const Color4B &c = p.quad.color, &d = q.quad.color;
        if (c.r != d.r || c.g != d.g || c.b != d.b || c.a != d.a) return false;
        for (int i = 0; i < 4; ++i) {
            const Vertex &v = p.quad.corners[i], &w = q.quad.corners[i];
            if (v.x != w.x || v.y != w.y || v.u != w.u || v.v != w.v) return false;
        }
        return true;
    };
    // With both ends given, lists of different length are unequal. Order counts too, since it
    // decides which quad lies on top.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), alike);
}

bool sameViewport(const Viewport& a, const Viewport& b) {
    return a.viewSize == b.viewSize && a.designSize == b.designSize && a.scale == b.scale &&
           a.designArea.origin.x == b.designArea.origin.x &&
           a.designArea.origin.y == b.designArea.origin.y && a.designArea.size == b.designArea.size;
}

}  // namespace

Viewport showAllViewport(const Size& view, const Size& design) {
    Viewport v;
    v.viewSize = view;
    v.designSize = design;
    if (design.width <= 0 || design.height <= 0) return v;
    // The smaller ratio fits both sides. A 1000x600 view and a 400x300 design give 2.5 and 2, so
    // the scale is 2 and the area 800x600 at (100, 0), with bars left and right.
    v.scale = std::min(view.width / design.width, view.height / design.height);
    float w = design.width * v.scale, h = design.height * v.scale;
    v.designArea = Rect((view.width - w) / 2, (view.height - h) / 2, w, h);
    return v;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : impl_(std::make_unique<Impl>(renderer)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::beginFrame(const Viewport& viewport) {
    impl_->beginFrame(viewport);
}
void SdlRenderer::drawQuad(const Quad& quad) {
    impl_->drawQuad(quad);
}
void SdlRenderer::endFrame() {
    impl_->endFrame();
}
void SdlRenderer::invalidateTextures() {
    impl_->invalidateTextures();
}
bool SdlRenderer::prepareTexture(const Texture& texture) {
    return impl_->prepareTexture(texture);
}
void SdlRenderer::setSkipUnchangedFrames(bool skip) {
    impl_->skipUnchanged_ = skip;
}
void SdlRenderer::redrawNextFrame() {
    impl_->forceRedraw_ = true;
}
void SdlRenderer::setReleasesUploadedPixels(bool release) {
    impl_->releasesUploadedPixels_ = release;
}
void SdlRenderer::setDrawsOnlyDamage(bool damageOnly) {
    impl_->damageOnly_ = damageOnly;
    // Without this, a frame with the same quads could be skipped and the new setting would not
    // show.
    impl_->forceRedraw_ = true;
}
void SdlRenderer::setShowsDamage(bool show) {
    impl_->showDamage_ = show;
    impl_->forceRedraw_ = true;
}
void SdlRenderer::setComparedDamageKinds(unsigned kinds) {
    impl_->damage_.setComparedKinds(kinds);
}
const Viewport& SdlRenderer::viewport() const {
    return impl_->viewport_;
}

// --- the frame's statistics

bool SdlRenderer::lastFrameDrawn() const {
    return impl_->lastDrawn_;
}
std::size_t SdlRenderer::lastFrameQuads() const {
    return impl_->lastQuads_;
}
std::size_t SdlRenderer::lastFrameDrawCalls() const {
    return impl_->lastDrawCalls_;
}
// A skipped frame leaves this value alone, though it sets the draw calls to 0 and still counts its
// quads.
bool SdlRenderer::lastFrameDrawnWhole() const {
    return impl_->lastWhole_;
}
long SdlRenderer::lastFrameDamagedPixels() const {
    return impl_->lastDamaged_;
}
// Counts records, not uploads: a picture drawn only from its shown copy has one as well.
std::size_t SdlRenderer::residentTextures() const {
    return impl_->textures_.size();
}
std::uint64_t SdlRenderer::textureUploads() const {
    return impl_->uploads_;
}
std::size_t SdlRenderer::deviceBytesOf(std::uint64_t uid) const {
    return impl_->deviceBytesOf(uid);
}

// --- the frame's course

SdlRenderer::Impl::Impl(SDL_Renderer* renderer)
    : sdl_(renderer), targets_(SDL_RenderTargetSupported(renderer) == SDL_TRUE) {
    Texture::addDestroyListener(&Impl::onTextureDestroyed, this);
    SDL_RendererInfo info;
    makesFadedCopies_ =
        SDL_GetRendererInfo(renderer, &info) == 0 && std::strcmp(info.name, "software") == 0;
    // A software renderer draws into a surface that keeps its pixels (a window's own, or the
    // caller's); an OpenGL back buffer is undefined after a present.
    inPlace_ = makesFadedCopies_;
}

SdlRenderer::Impl::~Impl() {
    // The listener holds a bare pointer to this object, so it must be gone before the object is.
    Texture::removeDestroyListener(&Impl::onTextureDestroyed, this);
    invalidateTextures();
    dropKeptTarget();
}

void SdlRenderer::Impl::beginFrame(const Viewport& viewport) {
    SDL_GetRendererOutputSize(sdl_, &outputW_, &outputH_);
    const Size output{float(outputW_), float(outputH_)};
    // A viewport made for another output size is fitted again around the same design size.
    viewport_ =
        output == viewport.viewSize ? viewport : showAllViewport(output, viewport.designSize);
    frame_.clear();
}

// The quad is copied but its texture is not, so the texture must live until endFrame has drawn it.
void SdlRenderer::Impl::drawQuad(const Quad& quad) {
    frame_.push_back(DrawnQuad{quad, quad.texture ? quad.texture->uid() : 0,
                               quad.texture ? quad.texture->generation() : 0});
}

void SdlRenderer::Impl::endFrame() {
    lastQuads_ = frame_.size();
    const bool sameFit = sameViewport(viewport_, drawnViewport_);
    const bool unchanged = !forceRedraw_ && sameFit && sameQuads(frame_, drawn_);
    // Skipped frames count too, so the stamps below carry this frame's number.
    ++frames_;
    if (skipUnchanged_ && unchanged) {
        lastDrawn_ = false;
        lastDrawCalls_ = 0;
        // What stays on the screen counts as drawn.
        for (std::uint64_t uid : storedUsed_)
            if (auto it = textures_.find(uid); it != textures_.end())
                it->second.lastDrawnAsStored = frames_;
        for (const ShownKey& key : shownUsed_)
            if (auto it = shown_.find(key); it != shown_.end()) it->second.lastDrawn = frames_;
        releaseSettledCopies();
        return;
    }
    storedUsed_.clear();
    shownUsed_.clear();
    // Drawing only the damage needs a valid kept frame made with the same viewport.
    const bool whole = forceRedraw_ || !sameFit || !damageOnly_ || !keptValid_;
    forceRedraw_ = false;
    lastWhole_ = drawKeptFrame(whole);
    // Must follow the drawing, which marks the faded copies still in use.
    dropFadedCopies(0, true);
    // Swapping spares a copy; frame_ now holds an older list, which beginFrame clears.
    drawn_.swap(frame_);
    drawnViewport_ = viewport_;
    lastDrawn_ = true;
    releaseSettledCopies();
}

}  // namespace engine
