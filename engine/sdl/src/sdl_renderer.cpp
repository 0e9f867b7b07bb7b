#include "engine/backend/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/log.h"
#include "engine/texture.h"
#include "picture_shapes.h"
#include "quad_placement.h"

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

namespace {

// The smallest key (a tuple) that begins with `uid`.
template <typename Key>
Key lowestKeyOf(std::uint64_t uid) {
    Key key = std::apply(
        [](auto... fields) { return Key{std::numeric_limits<decltype(fields)>::lowest()...}; },
        Key{});
    std::get<0>(key) = uid;
    return key;
}

// The copies of one picture in a map keyed by tuples that begin with its uid: they sort
// together, from the smallest key of that uid to the smallest of the next.
template <typename Map>
auto copiesOf(Map& copies, std::uint64_t uid) {
    using Key = typename std::remove_const_t<Map>::key_type;
    return std::make_pair(copies.lower_bound(lowestKeyOf<Key>(uid)),
                          copies.lower_bound(lowestKeyOf<Key>(uid + 1)));
}

bool sameViewport(const Viewport& a, const Viewport& b) {
    return a.viewSize == b.viewSize && a.designSize == b.designSize && a.scale == b.scale &&
           a.designArea.origin.x == b.designArea.origin.x &&
           a.designArea.origin.y == b.designArea.origin.y && a.designArea.size == b.designArea.size;
}

// A picture fading on the software renderer is drawn from a copy with its alpha applied from
// this size on: SDL's blend with an alpha of the picture's own costs about 18 ns a pixel here,
// the copy and a plain blend about 4 (the 760x300 windshield glow: 4.1 ms against 0.9 ms).
// Below it the saving is under a millisecond, and the picture keeps SDL's own blend, pixel for
// pixel what any SDL program draws (the plain blend rounds differently, by up to 2 in 255).
constexpr long kSmallestFadedCopy = 256 * 256;

// A mirrored or turned copy not drawn for this long goes, when it can be made again cheaply.
constexpr std::uint64_t kSettleFrames = 60;

// `readable`: made as a render target, so its pixels can be read back later.
SDL_Texture* upload(SDL_Renderer* sdl, const std::uint8_t* rgba, int w, int h, bool readable) {
    SDL_Texture* device =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32,
                          readable ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, w, h);
    if (device && SDL_UpdateTexture(device, nullptr, rgba, w * 4) == 0) {
        SDL_SetTextureScaleMode(device, SDL_ScaleModeLinear);
        return device;
    }
    if (device) SDL_DestroyTexture(device);
    return nullptr;
}

}  // namespace

bool SdlRenderer::Recorded::operator==(const Recorded& o) const {
    if (uid != o.uid || generation != o.generation) return false;
    const Color4B &a = quad.color, &b = o.quad.color;
    if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) return false;
    for (int i = 0; i < 4; ++i) {
        const Vertex &p = quad.corners[i], &q = o.quad.corners[i];
        if (p.x != q.x || p.y != q.y || p.u != q.u || p.v != q.v) return false;
    }
    return true;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : sdl_(renderer), targets_(SDL_RenderTargetSupported(renderer) == SDL_TRUE) {
    Texture::addDestroyListener(&SdlRenderer::onTextureDestroyed, this);
    SDL_RendererInfo info;
    makesFadedCopies_ =
        SDL_GetRendererInfo(renderer, &info) == 0 && std::strcmp(info.name, "software") == 0;
}

SdlRenderer::~SdlRenderer() {
    Texture::removeDestroyListener(&SdlRenderer::onTextureDestroyed, this);
    invalidateTextures();
}

void SdlRenderer::onTextureDestroyed(std::uint64_t uid, void* self) {
    static_cast<SdlRenderer*>(self)->forget(uid);
}

void SdlRenderer::forget(std::uint64_t uid) {
    if (auto it = textures_.find(uid); it != textures_.end()) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        Texture::noteDeviceBytes(-std::ptrdiff_t(it->second.bytes));
        textures_.erase(it);
    }
    const auto [first, end] = copiesOf(shown_, uid);
    for (auto it = first; it != end; ++it) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        Texture::noteDeviceBytes(-std::ptrdiff_t(it->second.bytes));
    }
    shown_.erase(first, end);
    dropFadedCopies(uid, false);
    // A later texture could reuse the dead one's address; its uid tells them apart.
    forceRedraw_ = true;
}

std::size_t SdlRenderer::deviceBytesOf(std::uint64_t uid) const {
    std::size_t bytes = 0;
    if (auto it = textures_.find(uid); it != textures_.end()) bytes += it->second.bytes;
    for (auto [it, end] = copiesOf(shown_, uid); it != end; ++it) bytes += it->second.bytes;
    for (auto [it, end] = copiesOf(faded_, uid); it != end; ++it) bytes += it->second.bytes;
    return bytes;
}

void SdlRenderer::invalidateTextures() {
    for (auto& entry : textures_) {
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        Texture::noteDeviceBytes(-std::ptrdiff_t(entry.second.bytes));
    }
    textures_.clear();
    for (auto& entry : shown_) {
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        Texture::noteDeviceBytes(-std::ptrdiff_t(entry.second.bytes));
    }
    shown_.clear();
    dropFadedCopies(0, false);
    forceRedraw_ = true;
}

void SdlRenderer::beginFrame(const Viewport& viewport) {
    SDL_GetRendererOutputSize(sdl_, &outputW_, &outputH_);
    const Size output{float(outputW_), float(outputH_)};
    viewport_ =
        output == viewport.viewSize ? viewport : showAllViewport(output, viewport.designSize);
    frame_.clear();
}

void SdlRenderer::drawQuad(const Quad& quad) {
    frame_.push_back(Recorded{quad, quad.texture ? quad.texture->uid() : 0,
                              quad.texture ? quad.texture->generation() : 0});
}

void SdlRenderer::endFrame() {
    lastQuads_ = frame_.size();
    const bool unchanged =
        !forceRedraw_ && sameViewport(viewport_, drawnViewport_) && frame_ == drawn_;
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
    forceRedraw_ = false;
    drawFrame();
    dropFadedCopies(0, true);
    drawn_.swap(frame_);
    drawnViewport_ = viewport_;
    lastDrawn_ = true;
    releaseSettledCopies();
}

void SdlRenderer::dropStored(DeviceTexture& entry) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    Texture::noteDeviceBytes(-std::ptrdiff_t(entry.bytes));
    entry.texture = nullptr;
    entry.bytes = 0;
    entry.readable = false;
    entry.cores.clear();
    entry.sampling = Sampling{};
}

void SdlRenderer::releaseSettledCopies() {
    if (!releasesUploadedPixels_) return;
    const std::uint64_t now = frames_;
    // Goes when a frame made another shape of its picture and did not draw this one, or when
    // no frame has drawn it for a second.
    const auto unwanted = [now](std::uint64_t lastDrawn, const DeviceTexture& entry) {
        return lastDrawn != now && (entry.lastMade == now || now - lastDrawn >= kSettleFrames);
    };
    bool converted = false;
    for (auto& [uid, entry] : textures_) {
        if (!entry.source || entry.failed) continue;
        const bool atHand = entry.source->pixelsAtHand();
        const auto [first, end] = copiesOf(shown_, uid);
        // A picture no frame has drawn for a second is kept as stored, the shape the next
        // screen most likely draws; one a frame, as the copy is made again on the way.
        bool resting = !converted && !entry.texture && !atHand, fromWhole = false;
        for (auto it = first; resting && it != end; ++it) {
            resting = now - it->second.lastDrawn >= kSettleFrames;
            fromWhole = fromWhole || (it->second.whole && it->second.readable);
        }
        if (resting && fromWhole && makeStored(entry, *entry.source)) {
            entry.lastDrawnAsStored = now;
            converted = true;
        }
        // The copies that stay whatever happens: the ones this frame drew or that are not due.
        const bool storedStays = entry.texture && !unwanted(entry.lastDrawnAsStored, entry);
        bool wholeStays = false;
        for (auto it = first; it != end; ++it)
            wholeStays = wholeStays || (it->second.whole && it->second.readable &&
                                        !unwanted(it->second.lastDrawn, entry));
        bool storedKept = entry.texture != nullptr;
        if (entry.texture && !storedStays && wholeStays) {
            dropStored(entry);
            storedKept = false;
        }
        // The stored copy, kept, makes every shown one again; a whole one makes the others.
        for (auto it = first; it != end;) {
            ShownCopy& copy = it->second;
            const bool remade =
                atHand || (storedKept && entry.readable) || (copy.whole && wholeStays);
            // A part of a page goes only once a second has not drawn it.
            const bool due = copy.whole ? unwanted(copy.lastDrawn, entry)
                                        : now - copy.lastDrawn >= kSettleFrames;
            if (!due || !remade || (copy.whole && copy.readable && !storedKept && !wholeStays)) {
                ++it;
                continue;
            }
            if (copy.texture) SDL_DestroyTexture(copy.texture);
            Texture::noteDeviceBytes(-std::ptrdiff_t(copy.bytes));
            --entry.shownCopies;
            it = shown_.erase(it);
        }
        if (atHand && (entry.texture || entry.shownCopies > 0)) entry.source->releasePixels();
    }
}

SdlRenderer::DeviceTexture* SdlRenderer::entryFor(const Texture& texture) {
    auto it = textures_.find(texture.uid());
    if (it != textures_.end()) {
        if (it->second.generation == texture.generation()) return &it->second;
        forget(texture.uid());
    }
    DeviceTexture entry;
    entry.generation = texture.generation();
    entry.source = &texture;
    const int w = texture.pixelsWide(), h = texture.pixelsHigh();
    const std::vector<std::uint8_t>& pixels = texture.pixels();
    if (w > 0 && h > 0 && pixels.size() >= std::size_t(w) * h * 4)
        entry.opacity = std::make_shared<OpacityMap>(pixels, w, h);
    else
        entry.failed = true;
    return &(textures_[texture.uid()] = std::move(entry));
}

SdlRenderer::DeviceTexture* SdlRenderer::deviceTexture(const Texture& texture) {
    DeviceTexture* entry = entryFor(texture);
    entry->lastDrawnAsStored = frames_;
    storedUsed_.push_back(texture.uid());
    if (!entry->texture && !entry->failed && !makeStored(*entry, texture)) entry->failed = true;
    return entry;
}

bool SdlRenderer::makeStored(DeviceTexture& entry, const Texture& texture) {
    const int w = texture.pixelsWide(), h = texture.pixelsHigh();
    std::vector<std::uint8_t> made;
    const std::vector<std::uint8_t>* pixels = &made;
    if (texture.pixelsAtHand() || !storedFromShownCopy(texture, &made)) pixels = &texture.pixels();
    if (pixels->size() < std::size_t(w) * std::size_t(h) * 4) return false;
    // Readable where the renderer can read textures back: new shown copies need no decode.
    const bool readable = targets_ && releasesUploadedPixels_;
    SDL_Texture* device = upload(sdl_, pixels->data(), w, h, readable);
    if (!device) {
        log("renderer: cannot upload %s (%dx%d): %s", texture.sourcePath().c_str(), w, h,
            SDL_GetError());
        return false;
    }
    ++uploads_;
    entry.texture = device;
    entry.readable = readable;
    entry.lastMade = frames_;
    entry.bytes = texture.byteSize();
    Texture::noteDeviceBytes(std::ptrdiff_t(entry.bytes));
    return true;
}

bool SdlRenderer::readBack(SDL_Texture* texture, const SDL_Rect& region,
                           std::vector<std::uint8_t>* rgba) {
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    if (SDL_SetRenderTarget(sdl_, texture) != 0) return false;
    rgba->resize(std::size_t(region.w) * std::size_t(region.h) * 4);
    const bool read = SDL_RenderReadPixels(sdl_, &region, SDL_PIXELFORMAT_RGBA32, rgba->data(),
                                           region.w * 4) == 0;
    SDL_SetRenderTarget(sdl_, previous);
    return read;
}

bool SdlRenderer::storedFromShownCopy(const Texture& texture, std::vector<std::uint8_t>* rgba) {
    for (auto [it, end] = copiesOf(shown_, texture.uid()); it != end; ++it) {
        const ShownCopy& copy = it->second;
        std::vector<std::uint8_t> shown;
        if (!copy.whole || !copy.readable ||
            !readBack(copy.texture, SDL_Rect{0, 0, copy.width, copy.height}, &shown))
            continue;
        if (copy.quarterTurns == 0) {
            mirrorInPlace(shown, copy.width, copy.height, copy.flipX, copy.flipY);
            rgba->swap(shown);
            return true;
        }
        const PictureShape back = inverseShape({copy.flipX, copy.flipY, copy.quarterTurns});
        int w = 0, h = 0;
        *rgba = shownPixels(shown, copy.width, SDL_Rect{0, 0, copy.width, copy.height}, false,
                            back.flipX, back.flipY, back.quarterTurns, &w, &h);
        if (w == texture.pixelsWide() && h == texture.pixelsHigh()) return true;
    }
    return false;
}

SdlRenderer::ShownCopy* SdlRenderer::shownCopy(const Texture& texture, const QuadPlacement& p) {
    const int turns = std::max(p.quarterTurns, 0);
    const int shape =
        (p.storedTurned ? 1 : 0) | (p.flipX ? 2 : 0) | (p.flipY ? 4 : 0) | (turns << 3);
    const ShownKey key{texture.uid(), texture.generation(), p.source.x, p.source.y,
                       p.source.w,    p.source.h,           shape};
    DeviceTexture* entry = entryFor(texture);
    shownUsed_.push_back(key);
    if (auto it = shown_.find(key); it != shown_.end()) {
        it->second.lastDrawn = frames_;
        return &it->second;
    }
    const int pw = texture.pixelsWide(), ph = texture.pixelsHigh();
    const SDL_Rect& r = p.source;
    // For a rectangle outside the page (or a picture that did not decode) there is no copy.
    if (entry->failed || r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.x + r.w > pw ||
        r.y + r.h > ph)
        return nullptr;
    ShownCopy copy;
    copy.whole = !p.storedTurned && r.x == 0 && r.y == 0 && r.w == pw && r.h == ph;
    copy.flipX = p.flipX;
    copy.flipY = p.flipY;
    copy.quarterTurns = turns;
    // The picture as stored, or the rectangle of it: from memory, else read back.
    std::vector<std::uint8_t> read;
    const std::vector<std::uint8_t>* page = nullptr;
    SDL_Rect from = r;
    int fromWidth = pw;
    if (!texture.pixelsAtHand()) {
        if (entry->texture && entry->readable && readBack(entry->texture, r, &read)) {
            page = &read;
            from = SDL_Rect{0, 0, r.w, r.h};
            fromWidth = r.w;
        } else if (storedFromShownCopy(texture, &read)) {
            page = &read;
        }
    }
    std::vector<std::uint8_t> pixels;
    if (page == &read && from.x == 0 && from.y == 0 && fromWidth == r.w && from.h == r.h &&
        !p.storedTurned && turns == 0) {
        // Read back and only mirrored: where it stands, with no second buffer.
        mirrorInPlace(read, r.w, r.h, p.flipX, p.flipY);
        pixels.swap(read);
        copy.width = r.w;
        copy.height = r.h;
    } else {
        if (!page) page = &texture.pixels();
        if (page->size() < std::size_t(fromWidth) * std::size_t(from.h + from.y) * 4)
            return nullptr;
        pixels = shownPixels(*page, fromWidth, from, p.storedTurned, p.flipX, p.flipY, turns,
                             &copy.width, &copy.height);
    }
    copy.readable = targets_ && releasesUploadedPixels_ && copy.whole;
    copy.texture = upload(sdl_, pixels.data(), copy.width, copy.height, copy.readable);
    if (!copy.texture) return nullptr;
    copy.bytes = std::size_t(copy.width) * std::size_t(copy.height) * 4;
    copy.lastDrawn = frames_;
    entry->lastMade = frames_;
    Texture::noteDeviceBytes(std::ptrdiff_t(copy.bytes));
    copy.opaque = entry->opacity && entry->opacity->opaque(r);
    ++entry->shownCopies;
    return &(shown_[key] = copy);
}

void SdlRenderer::toView(const Quad& quad, SDL_Vertex (&corners)[4]) const {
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

bool SdlRenderer::coversOutputOpaque(const Quad& quad) {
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

SDL_Texture* SdlRenderer::fadedCopy(const Texture& texture, const DeviceTexture& device,
                                    const SDL_Rect& source, std::uint8_t alpha) {
    const FadedKey key{texture.uid(), source.x, source.y, source.w, source.h};
    FadedCopy& seen = faded_[key];
    if (seen.generation != texture.generation()) {
        if (seen.texture) SDL_DestroyTexture(seen.texture);
        Texture::noteDeviceBytes(-std::ptrdiff_t(seen.bytes));
        seen = FadedCopy{};
        seen.generation = texture.generation();
    }
    // Drawn twice in one frame at two alphas: no copy serves both.
    if (seen.usedInFrame == framesDrawn_ && seen.alpha != alpha) return nullptr;
    const int before = seen.alpha;
    seen.usedInFrame = framesDrawn_;
    if (seen.texture && before == alpha) return seen.texture;
    seen.alpha = alpha;
    // Only a picture whose alpha changes from one frame to the next is fading; one drawn at a
    // steady alpha keeps SDL's own blend.
    if (!seen.texture && (before < 0 || before == alpha)) return nullptr;
    // The picture's pixels: its memory copy, or what was read back from its device copy when
    // the fade began. Reading its file again would stall the frame; the slow blend is cheaper.
    const int pw = texture.pixelsWide(), ph = texture.pixelsHigh();
    if (source.x < 0 || source.y < 0 || source.w <= 0 || source.h <= 0 ||
        source.x + source.w > pw || source.y + source.h > ph)
        return nullptr;
    const std::uint8_t* first = nullptr;
    std::size_t stride = 0;
    if (texture.pixelsAtHand() &&
        texture.pixels().size() >= std::size_t(pw) * std::size_t(ph) * 4) {
        first = texture.pixels().data() + (std::size_t(source.y) * pw + source.x) * 4;
        stride = std::size_t(pw) * 4;
    } else {
        if (seen.pixels.empty()) {
            if (!device.texture || !device.readable ||
                !readBack(device.texture, source, &seen.pixels)) {
                seen.pixels.clear();
                return nullptr;
            }
            seen.bytes += seen.pixels.size();
            Texture::noteDeviceBytes(std::ptrdiff_t(seen.pixels.size()));
        }
        first = seen.pixels.data();
        stride = std::size_t(source.w) * 4;
    }
    if (!seen.texture) {
        seen.texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                         source.w, source.h);
        if (!seen.texture) return nullptr;
        SDL_SetTextureBlendMode(seen.texture, SDL_BLENDMODE_BLEND);
        const std::size_t bytes = std::size_t(source.w) * std::size_t(source.h) * 4;
        seen.bytes += bytes;
        Texture::noteDeviceBytes(std::ptrdiff_t(bytes));
    }
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(seen.texture, nullptr, &locked, &pitch) != 0) return nullptr;
    for (int y = 0; y < source.h; ++y) {
        const std::uint8_t* from = first + std::size_t(y) * stride;
        std::uint8_t* to = static_cast<std::uint8_t*>(locked) + std::size_t(y) * pitch;
        std::memcpy(to, from, std::size_t(source.w) * 4);
        for (int x = 0; x < source.w; ++x)
            to[x * 4 + 3] = std::uint8_t((to[x * 4 + 3] * alpha + 127) / 255);
    }
    SDL_UnlockTexture(seen.texture);
    return seen.texture;
}

void SdlRenderer::dropFadedCopies(std::uint64_t uid, bool unusedOnly) {
    auto [it, end] = uid ? copiesOf(faded_, uid) : std::make_pair(faded_.begin(), faded_.end());
    while (it != end) {
        if (unusedOnly && it->second.usedInFrame == framesDrawn_) {
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        Texture::noteDeviceBytes(-std::ptrdiff_t(it->second.bytes));
        it = faded_.erase(it);
    }
}

void SdlRenderer::sample(SDL_Texture* texture, Sampling& sampling, SDL_ScaleMode mode) {
    if (sampling.mode != mode) {
        // The renderer may still hold this frame's earlier draws of the texture in its queue;
        // they must keep the sampling they were made with.
        if (sampling.usedInFrame == framesDrawn_) SDL_RenderFlush(sdl_);
        SDL_SetTextureScaleMode(texture, mode);
        sampling.mode = mode;
    }
    sampling.usedInFrame = framesDrawn_;
}

void SdlRenderer::drawFrame() {
    ++framesDrawn_;
    drawCalls_ = 0;
    batchTexture_ = nullptr;
    vertices_.clear();
    indices_.clear();

    // Whatever pokes past the design area stays under the bars, as on the phone.
    const Rect& area = viewport_.designArea;
    const SDL_Rect clip{int(std::lround(area.minX())), int(std::lround(area.minY())),
                        int(std::lround(area.size.width)), int(std::lround(area.size.height))};
    const bool fills =
        clip.x <= 0 && clip.y <= 0 && clip.x + clip.w >= outputW_ && clip.y + clip.h >= outputH_;
    SDL_RenderSetClipRect(sdl_, nullptr);
    // An opaque picture over the whole output leaves nothing of a clear to see.
    if (frame_.empty() || !fills || !coversOutputOpaque(frame_.front().quad)) {
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
    }
    if (!fills) SDL_RenderSetClipRect(sdl_, &clip);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    for (const Recorded& r : frame_) drawOne(r.quad);
    flush();
    lastDrawCalls_ = drawCalls_;
}

void SdlRenderer::drawOne(const Quad& quad) {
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
    const bool opaque = copy ? copy->opaque : device->opacity && device->opacity->opaque(p.source);
    flush();
    const bool straight = angle == 0 && !flipX && !flipY;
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
    if (makesFadedCopies_ && !copy && straight && quad.color.a < 255 && quad.color.r == 255 &&
        quad.color.g == 255 && quad.color.b == 255 &&
        long(source.w) * source.h >= kSmallestFadedCopy) {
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

bool SdlRenderer::copyAroundOpaqueCore(DeviceTexture& device, const SDL_Rect& source,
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

void SdlRenderer::addTriangles(const Quad& quad, const SDL_Vertex (&corners)[4]) {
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

void SdlRenderer::flush() {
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
