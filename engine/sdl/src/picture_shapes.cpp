/*
 * Answers which parts of a picture can be copied without blending, and moves pixels between the
 * way a picture is stored and the way it is shown. One pass over the alpha bytes leaves two
 * summaries per row, and the region queries read those instead of the pixels. The turning code
 * works backwards from each output pixel to its place in the page. The inverse of a shape is found
 * by running that same code, so the two cannot disagree about the order of mirror and turn.
 */
#include "picture_shapes.h"

#include <algorithm>
#include <cstring>

namespace engine {

// Too little data leaves both lists empty, so opaque() then refuses whatever region is asked and
// opaqueCore() finds nothing.
OpacityMap::OpacityMap(const std::vector<std::uint8_t>& rgba, int width, int height) {
    if (rgba.size() < std::size_t(width) * std::size_t(height) * 4) return;
    translucent_.resize(std::size_t(height));
    longestOpaque_.resize(std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba.data() + std::size_t(y) * std::size_t(width) * 4;
        int first = width, last = -1, runStart = 0;
        std::pair<int, int> longest{0, 0};
        // Goes one step past the row so that a run reaching the right edge is closed too. With 5
        // pixels and only x = 2 translucent, [0, 2) is recorded at x = 2; [3, 5), closed at x = 5,
        // is no longer than that and does not replace it.
        for (int x = 0; x <= width; ++x) {
            if (x < width && row[x * 4 + 3] == 255) continue;
            if (x - runStart > longest.second - longest.first) longest = {runStart, x};
            runStart = x + 1;
            if (x < width) {
                first = std::min(first, x);
                last = x;
            }
        }
        translucent_[std::size_t(y)] = {first, last};
        longestOpaque_[std::size_t(y)] = longest;
    }
}

// Takes each row in turn as the top and grows downwards. Only the longest run of a row is known,
// so a larger rectangle lying in shorter runs can be missed.
SDL_Rect OpacityMap::opaqueCore(const SDL_Rect& r) const {
    SDL_Rect best{r.x, r.y, 0, 0};
    if (r.w <= 0 || r.h <= 0 || r.y < 0 || std::size_t(r.y + r.h) > longestOpaque_.size())
        return best;
    // Rows taken together keep the columns every one of them has opaque.
    long bestArea = 0;
    for (int y0 = r.y; y0 < r.y + r.h; ++y0) {
        int lo = r.x, hi = r.x + r.w;
        for (int y1 = y0; y1 < r.y + r.h; ++y1) {
            const auto& [begin, end] = longestOpaque_[std::size_t(y1)];
            lo = std::max(lo, begin);
            hi = std::min(hi, end);
            // Further rows can only narrow the span, so no taller rectangle starts at this top
            // row.
            if (hi <= lo) break;
            // Even every row left could not beat the best at this width.
            if (long(hi - lo) * long(r.y + r.h - y0) <= bestArea) break;
            const long area = long(hi - lo) * long(y1 - y0 + 1);
            if (area > bestArea) {
                bestArea = area;
                best = SDL_Rect{lo, y0, hi - lo, y1 - y0 + 1};
            }
        }
    }
    return best;
}

// With translucent pixels at x = 2 and x = 90, columns 40 to 49 are refused even if opaque, since
// 2 < 50 and 90 >= 40. A needless refusal costs time, not a wrong picture.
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

// The region must lie inside the page and quarterTurns must be 0 to 3; neither is checked here.
std::vector<std::uint8_t> shownPixels(const std::vector<std::uint8_t>& page, int pageWidth,
                                      const SDL_Rect& r, bool storedTurned, bool flipX, bool flipY,
                                      int quarterTurns, int* width, int* height) {
    const int w = storedTurned ? r.h : r.w, h = storedTurned ? r.w : r.h;  // upright
    const int outW = quarterTurns % 2 ? h : w, outH = quarterTurns % 2 ? w : h;
    *width = outW;
    *height = outH;
    std::vector<std::uint8_t> out(std::size_t(outW) * std::size_t(outH) * 4);
    if (!storedTurned && quarterTurns == 0) {
        // Only mirrored: whole rows, reversed when mirrored left to right.
        const std::size_t rowBytes = std::size_t(w) * 4;
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* from =
                &page[(std::size_t(r.y + (flipY ? h - 1 - y : y)) * std::size_t(pageWidth) +
                       std::size_t(r.x)) *
                      4];
            std::uint8_t* to = &out[std::size_t(y) * rowBytes];
            if (!flipX) {
                std::memcpy(to, from, rowBytes);
                continue;
            }
            for (int x = 0; x < w; ++x)
                std::memcpy(to + std::size_t(x) * 4, from + std::size_t(w - 1 - x) * 4, 4);
        }
        return out;
    }
    // Undoes the steps in reverse: first the turn, then the mirroring, then the stored turn.
    for (int y = 0; y < outH; ++y) {
        for (int x = 0; x < outW; ++x) {
            int ux = x, uy = y;  // the point of the mirrored upright picture shown here
            // For one turn of a 3 × 2 picture the output is 2 × 3, and its top left pixel comes
            // from ux = 0, uy = 1, the upright picture's bottom left.
            if (quarterTurns == 1) ux = y, uy = h - 1 - x;
            if (quarterTurns == 2) ux = w - 1 - x, uy = h - 1 - y;
            if (quarterTurns == 3) ux = w - 1 - y, uy = x;
            if (flipX) ux = w - 1 - ux;
            if (flipY) uy = h - 1 - uy;
            // Stored a quarter clockwise, the upright top left is the region's top right: ux runs
            // down the page and uy runs leftwards.
            const int px = storedTurned ? r.x + r.w - 1 - uy : r.x + ux;
            const int py = storedTurned ? r.y + ux : r.y + uy;
            std::memcpy(&out[(std::size_t(y) * std::size_t(outW) + std::size_t(x)) * 4],
                        &page[(std::size_t(py) * std::size_t(pageWidth) + std::size_t(px)) * 4], 4);
        }
    }
    return out;
}

void mirrorInPlace(std::vector<std::uint8_t>& rgba, int width, int height, bool flipX, bool flipY) {
    if (rgba.size() < std::size_t(width) * std::size_t(height) * 4) return;
    auto* pixels = reinterpret_cast<std::uint32_t*>(rgba.data());
    const std::size_t w = std::size_t(width);
    // Rows change places in pairs up to the middle: of 5 rows, 0 and 4 swap, 1 and 3 swap, and 2
    // stays.
    if (flipY)
        for (int y = 0; y < height / 2; ++y)
            std::swap_ranges(pixels + std::size_t(y) * w, pixels + std::size_t(y + 1) * w,
                             pixels + std::size_t(height - 1 - y) * w);
    if (flipX)
        for (int y = 0; y < height; ++y)
            std::reverse(pixels + std::size_t(y) * w, pixels + std::size_t(y + 1) * w);
}

PictureShape inverseShape(const PictureShape& shape) {
    // Found by trying each shape on a small picture whose pixels say where they stand.
    constexpr int kWidth = 3, kHeight = 2;
    std::vector<std::uint8_t> picture(kWidth * kHeight * 4, 0);
    for (int i = 0; i < kWidth * kHeight; ++i) picture[std::size_t(i) * 4] = std::uint8_t(i);
    const SDL_Rect all{0, 0, kWidth, kHeight};
    int w = 0, h = 0;
    const std::vector<std::uint8_t> shown = shownPixels(picture, kWidth, all, false, shape.flipX,
                                                        shape.flipY, shape.quarterTurns, &w, &h);
    for (int turns = 0; turns < 4; ++turns) {
        for (int mirror = 0; mirror < 4; ++mirror) {
            // Mirroring both ways equals a half turn, so each effect has two descriptions and the
            // one with fewer turns is met first. For a plain quarter turn that is both flips with
            // one turn, not three turns.
            const PictureShape back{(mirror & 1) != 0, (mirror & 2) != 0, turns};
            int bw = 0, bh = 0;
            if (shownPixels(shown, w, SDL_Rect{0, 0, w, h}, false, back.flipX, back.flipY, turns,
                            &bw, &bh) == picture)
                return back;
        }
    }
    return {};
}

}  // namespace engine
