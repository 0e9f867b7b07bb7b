#pragma once

#include <cstdint>
#include <vector>

#include "engine/renderer.h"

namespace engine {

// A rectangle of whole view pixels (origin top-left, y down).
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    long area() const { return empty() ? 0 : long(w) * h; }
    bool intersects(const PixelRect& o) const;
    bool contains(const PixelRect& o) const;
    PixelRect united(const PixelRect& o) const;
    PixelRect intersected(const PixelRect& o) const;
};

// A quad as a frame drew it, with the identity and version of its picture: a texture's
// address can be reused by another, and its pixels can be replaced.
struct DrawnQuad {
    Quad quad;
    std::uint64_t uid = 0, generation = 0;
};

// Where the screen changed from one frame to the next. Every change a node can make to what
// it draws (its position, scale, turn, mirror, opacity, tint, picture or frame, visibility,
// place in the order, coming or going, a label's text) shows in the quads it hands the
// renderer, so the damage is found there, by comparing the two frames' quads in drawing
// order: the boxes of the quads one frame draws and the other does not draw the same way at
// the same point of the order, before and after. Pixels outside those boxes are covered by
// the same quads in the same order in both frames, so they are the same.
class FrameDamage {
  public:
    // What of a quad is compared. A kind left out goes unseen; tests leave one out to show
    // that the comparison of pixels catches it.
    enum Kind : unsigned {
        kPlace = 1,    // where the corners stand: position, scale, turn, mirror
        kFrame = 2,    // which part of the picture: a sprite's frame, a glyph
        kColor = 4,    // opacity and tint
        kPicture = 8,  // which picture, and which version of its pixels
        kEveryKind = 15,
    };
    void setComparedKinds(unsigned kinds) { kinds_ = kinds; }

    // The damage between a frame of `before` and one of `now` drawn through `viewport`:
    // each quad's box widened by a pixel (filtering reaches that far) and clipped to `clip`,
    // overlapping boxes merged.
    void compare(const std::vector<DrawnQuad>& before, const std::vector<DrawnQuad>& now,
                 const Viewport& viewport, const PixelRect& clip);
    const std::vector<PixelRect>& rects() const { return rects_; }
    long area() const;
    // Widens the damage to hold `rect` (clipped as the rest), merging what then overlaps.
    void add(const PixelRect& rect);
    // The boxes of the quads of `now` from the last compare(), clipped (empty: off the clip).
    const std::vector<PixelRect>& boxesNow() const { return boxesNow_; }

    // The whole view pixels a quad may touch, a pixel of filtering around.
    static PixelRect boxOf(const Quad& quad, const Viewport& viewport);
    bool same(const DrawnQuad& a, const DrawnQuad& b) const;

  private:
    std::uint64_t hashOf(const DrawnQuad& q) const;
    // The first index from `from` on of a quad of `in` drawn like `q`; `in.size()` when none.
    std::size_t nextLike(const DrawnQuad& q, const std::vector<DrawnQuad>& in,
                         const std::vector<std::pair<std::uint64_t, std::size_t>>& index,
                         std::size_t from) const;
    void merge();

    unsigned kinds_ = kEveryKind;
    PixelRect clip_;
    std::vector<PixelRect> rects_, boxesNow_;
    std::vector<std::pair<std::uint64_t, std::size_t>> beforeIndex_, nowIndex_;
};

}  // namespace engine
