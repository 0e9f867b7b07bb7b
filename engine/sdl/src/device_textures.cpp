#include <cstddef>
#include <vector>

#include "copy_keys.h"
#include "engine/log.h"
#include "engine/texture.h"
#include "picture_shapes.h"
#include "sdl_renderer_impl.h"

namespace engine {

// A mirrored or turned copy not drawn for this long goes, when it can be made again cheaply.
constexpr std::uint64_t kSettleFrames = 60;

SDL_Texture* uploadPicture(SDL_Renderer* sdl, const std::uint8_t* rgba, int w, int h,
                           bool readable) {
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

void SdlRenderer::Impl::onTextureDestroyed(std::uint64_t uid, void* self) {
    static_cast<Impl*>(self)->forget(uid);
}

void SdlRenderer::Impl::forget(std::uint64_t uid) {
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
    // (A later texture could reuse the dead one's address: frames tell them apart by uid.)
    dropFadedCopies(uid, false);
}

std::size_t SdlRenderer::Impl::deviceBytesOf(std::uint64_t uid) const {
    std::size_t bytes = 0;
    if (auto it = textures_.find(uid); it != textures_.end()) bytes += it->second.bytes;
    for (auto [it, end] = copiesOf(shown_, uid); it != end; ++it) bytes += it->second.bytes;
    for (auto [it, end] = copiesOf(faded_, uid); it != end; ++it) bytes += it->second.bytes;
    return bytes;
}

void SdlRenderer::Impl::invalidateTextures() {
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
    // A lost device takes the kept frame with it.
    dropKeptTarget();
    forceRedraw_ = true;
}

SdlRenderer::Impl::DeviceTexture* SdlRenderer::Impl::entryFor(const Texture& texture) {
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

SdlRenderer::Impl::DeviceTexture* SdlRenderer::Impl::deviceTexture(const Texture& texture) {
    DeviceTexture* entry = entryFor(texture);
    entry->lastDrawnAsStored = frames_;
    entry->preparedOnly = false;
    storedUsed_.push_back(texture.uid());
    if (!entry->texture && !entry->failed && !makeStored(*entry, texture)) entry->failed = true;
    return entry;
}

bool SdlRenderer::Impl::prepareTexture(const Texture& texture) {
    if (auto it = textures_.find(texture.uid());
        it != textures_.end() && it->second.generation == texture.generation() &&
        (it->second.texture || it->second.failed || it->second.shownCopies > 0))
        return false;
    DeviceTexture* entry = entryFor(texture);
    if (entry->failed) return false;
    // Counted as drawn now, so it is not let go before the screen that draws it comes.
    entry->lastDrawnAsStored = frames_;
    entry->preparedOnly = true;
    if (!makeStored(*entry, texture)) entry->failed = true;
    return !entry->failed;
}

bool SdlRenderer::Impl::makeStored(DeviceTexture& entry, const Texture& texture) {
    const int w = texture.pixelsWide(), h = texture.pixelsHigh();
    std::vector<std::uint8_t> made;
    const std::vector<std::uint8_t>* pixels = &made;
    if (texture.pixelsAtHand() || !storedFromShownCopy(texture, &made)) pixels = &texture.pixels();
    if (pixels->size() < std::size_t(w) * std::size_t(h) * 4) return false;
    // Readable where the renderer can read textures back: new shown copies need no decode.
    const bool readable = targets_ && releasesUploadedPixels_;
    SDL_Texture* device = uploadPicture(sdl_, pixels->data(), w, h, readable);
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

void SdlRenderer::Impl::dropStored(DeviceTexture& entry) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    Texture::noteDeviceBytes(-std::ptrdiff_t(entry.bytes));
    entry.texture = nullptr;
    entry.bytes = 0;
    entry.readable = false;
    entry.cores.clear();
    entry.sampling = Sampling{};
}

bool SdlRenderer::Impl::readBack(SDL_Texture* texture, const SDL_Rect& region,
                                 std::vector<std::uint8_t>* rgba) {
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    if (SDL_SetRenderTarget(sdl_, texture) != 0) return false;
    rgba->resize(std::size_t(region.w) * std::size_t(region.h) * 4);
    const bool read = SDL_RenderReadPixels(sdl_, &region, SDL_PIXELFORMAT_RGBA32, rgba->data(),
                                           region.w * 4) == 0;
    SDL_SetRenderTarget(sdl_, previous);
    // Switching targets loses the clip of the frame being drawn.
    applyClip();
    return read;
}

void SdlRenderer::Impl::releaseSettledCopies() {
    if (!releasesUploadedPixels_) return;
    const std::uint64_t now = frames_;
    // Goes when a frame made another shape of its picture and did not draw this one, or when
    // no frame has drawn it for a second.
    const auto unwanted = [now](std::uint64_t lastDrawn, const DeviceTexture& entry) {
        return lastDrawn != now && (entry.lastMade == now || now - lastDrawn >= kSettleFrames);
    };
    bool converted = false;
    for (auto& [uid, entry] : textures_) {
        if (!entry.source || entry.failed || entry.preparedOnly) continue;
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

}  // namespace engine
