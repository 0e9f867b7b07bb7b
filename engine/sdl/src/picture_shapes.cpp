#include "picture_shapes.h"

#include <cstring>

namespace engine {

OpacityMap::OpacityMap(const std::vector<std::uint8_t>& rgba, int width, int height) {
    if (rgba.size() < std::size_t(width) * std::size_t(height) * 4) return;
    translucent_.resize(std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba.data() + std::size_t(y) * std::size_t(width) * 4;
        int first = 0;
        while (first < width && row[first * 4 + 3] == 255) ++first;
        int last = width - 1;
        while (last > first && row[last * 4 + 3] == 255) --last;
        translucent_[std::size_t(y)] =
            first < width ? std::make_pair(first, last) : std::make_pair(width, -1);
    }
}

bool OpacityMap::opaque(const SDL_Rect& r) const {
    if (r.w <= 0 || r.h <= 0 || r.y < 0 || std::size_t(r.y + r.h) > translucent_.size())
        return false;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const auto& [first, last] = translucent_[std::size_t(y)];
        // Conservative: translucent pixels anywhere between first and last count.
        if (first <= last && first < r.x + r.w && last >= r.x) return false;
    }
    return true;
}

std::vector<std::uint8_t> shownPixels(const std::vector<std::uint8_t>& page, int pageWidth,
                                      const SDL_Rect& r, bool storedTurned, bool flipX, bool flipY,
                                      int quarterTurns, int* width, int* height) {
    const int w = storedTurned ? r.h : r.w, h = storedTurned ? r.w : r.h;  // upright
    const int outW = quarterTurns % 2 ? h : w, outH = quarterTurns % 2 ? w : h;
    *width = outW;
    *height = outH;
    std::vector<std::uint8_t> out(std::size_t(outW) * std::size_t(outH) * 4);
    for (int y = 0; y < outH; ++y) {
        for (int x = 0; x < outW; ++x) {
            int ux = x, uy = y;  // the point of the mirrored upright picture shown here
            if (quarterTurns == 1) ux = y, uy = h - 1 - x;
            if (quarterTurns == 2) ux = w - 1 - x, uy = h - 1 - y;
            if (quarterTurns == 3) ux = w - 1 - y, uy = x;
            if (flipX) ux = w - 1 - ux;
            if (flipY) uy = h - 1 - uy;
            const int px = storedTurned ? r.x + r.w - 1 - uy : r.x + ux;
            const int py = storedTurned ? r.y + ux : r.y + uy;
            std::memcpy(&out[(std::size_t(y) * std::size_t(outW) + std::size_t(x)) * 4],
                        &page[(std::size_t(py) * std::size_t(pageWidth) + std::size_t(px)) * 4], 4);
        }
    }
    return out;
}

}  // namespace engine
