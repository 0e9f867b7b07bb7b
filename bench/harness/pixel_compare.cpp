/*
 * Compares and fingerprints SDL pictures by the colour bits of their pixels; both functions mask
 * out the bits that the format does not give to red, green or blue.
 */
#include "harness/pixel_compare.h"

namespace bench {

namespace {
Uint32 colourMask(const SDL_Surface& s) {
    return s.format->Rmask | s.format->Gmask | s.format->Bmask;
}
// Steps by pitch, which is in bytes, since a surface's rows may be padded beyond the width of
// their pixels.
const Uint32* row(const SDL_Surface& s, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) +
                                           std::size_t(y) * std::size_t(s.pitch));
}
}  // namespace

std::size_t differingPixels(const SDL_Surface& a, const SDL_Surface& b) {
    if (a.w != b.w || a.h != b.h || a.format->format != b.format->format ||
        a.format->BytesPerPixel != 4)
        return std::size_t(a.w) * std::size_t(a.h);
    const Uint32 mask = colourMask(a);
    std::size_t differing = 0;
    for (int y = 0; y < a.h; ++y) {
        const Uint32 *ra = row(a, y), *rb = row(b, y);
        // XOR leaves just the bits that differ, so 0xFF102030 against 0x00102030 counts as equal
        // when the top byte is alpha.
        for (int x = 0; x < a.w; ++x) differing += ((ra[x] ^ rb[x]) & mask) != 0;
    }
    return differing;
}

std::uint64_t pictureHash(const SDL_Surface& s) {
    std::uint64_t h = 1469598103934665603ull;
    const Uint32 mask = s.format->BytesPerPixel == 4 ? colourMask(s) : 0;
    for (int y = 0; y < s.h; ++y) {
        const Uint32* r = row(s, y);
        for (int x = 0; x < s.w; ++x) {
            h ^= r[x] & mask;
            h *= 1099511628211ull;
        }
    }
    return h;
}

}  // namespace bench
