#include <cstddef>
#include <cstring>

#include "copy_keys.h"
#include "engine/texture.h"
#include "sdl_renderer_impl.h"

namespace engine {

SDL_Texture* SdlRenderer::Impl::fadedCopy(const Texture& texture, const DeviceTexture& device,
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

void SdlRenderer::Impl::dropFadedCopies(std::uint64_t uid, bool unusedOnly) {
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

}  // namespace engine
