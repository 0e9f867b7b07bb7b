/*
 * Finds or makes the device copies of a picture in the shape it is drawn in: a rectangle of the
 * page, already mirrored and turned. shownCopy answers from shown_ when the key is known, else
 * gathers the stored pixels, shapes them, uploads the result and books it on the texture's entry.
 * When the pixels are not at hand in memory they are read back from the device, and
 * storedFromShownCopy can recover them from an earlier whole copy by undoing its shape.
 */
#include <algorithm>
#include <vector>

#include "copy_keys.h"
#include "engine/texture.h"
#include "picture_shapes.h"
#include "quad_placement.h"
#include "sdl_renderer_impl.h"

namespace engine {

// `rgba` counts only when this returns true: a turned copy rejected for its size has already
// overwritten it.
bool SdlRenderer::Impl::storedFromShownCopy(const Texture& texture,
                                            std::vector<std::uint8_t>* rgba) {
    for (auto [it, end] = copiesOf(shown_, texture.uid()); it != end; ++it) {
        const ShownCopy& copy = it->second;
        std::vector<std::uint8_t> shown;
        if (!copy.whole || !copy.readable ||
            !readBack(copy.texture, SDL_Rect{0, 0, copy.width, copy.height}, &shown))
            continue;
        // A mirror undoes itself, so the same flips applied again give the stored picture.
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

SdlRenderer::Impl::ShownCopy* SdlRenderer::Impl::shownCopy(const Texture& texture,
                                                           const QuadPlacement& p) {
    const int turns = std::max(p.quarterTurns, 0);
    // Bits 0 to 2 hold the stored turn and the two flips, and the turns start at bit 3: flipY with
    // one quarter turn gives 4 | 8 = 12.
    const int shape =
        (p.storedTurned ? 1 : 0) | (p.flipX ? 2 : 0) | (p.flipY ? 4 : 0) | (turns << 3);
    const ShownKey key{texture.uid(), texture.generation(), p.source.x, p.source.y,
                       p.source.w,    p.source.h,           shape};
    DeviceTexture* entry = entryFor(texture);
    entry->preparedOnly = false;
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
            // Only the rectangle was read back, so it starts at 0,0 with rows of its own width; a
            // whole page from storedFromShownCopy keeps the original offsets.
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
        // The page must reach the rectangle's last row: 100 pixels wide with y 10 and h 20 needs
        // 100 * 30 * 4 = 12000 bytes.
        if (page->size() < std::size_t(fromWidth) * std::size_t(from.h + from.y) * 4)
            return nullptr;
        pixels = shownPixels(*page, fromWidth, from, p.storedTurned, p.flipX, p.flipY, turns,
                             &copy.width, &copy.height);
    }
    // Only whole copies are made readable, as storedFromShownCopy takes no others.
    copy.readable = targets_ && releasesUploadedPixels_ && copy.whole;
    copy.texture = uploadPicture(sdl_, pixels.data(), copy.width, copy.height, copy.readable);
    // Leaving before the counts below keeps a failed upload out of them.
    if (!copy.texture) return nullptr;
    copy.bytes = std::size_t(copy.width) * std::size_t(copy.height) * 4;
    copy.lastDrawn = frames_;
    entry->lastMade = frames_;
    Texture::noteDeviceBytes(std::ptrdiff_t(copy.bytes));
    copy.opaque = entry->opacity && entry->opacity->opaque(r);
    ++entry->shownCopies;
    return &(shown_[key] = copy);
}

}  // namespace engine
