/*
 * Finds the pixel rectangles that differ between two frames, each given as its list of quads in
 * drawing order. compare walks both lists side by side and hands the box of each quad that went or
 * came to add, which clips it and folds it into rects_. merge keeps that list short. The bits in
 * kinds_ choose which properties of a quad count as a difference, and same and hashOf must both
 * follow them. Each compare starts afresh, so results last until the next one.
 */
#include "engine/frame_damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Beyond this many rectangles the list costs more to walk than the pixels it spares.
constexpr std::size_t kMostRects = 16;
// Two rectangles whose union is at most this many pixels larger than the two are one.
constexpr long kMergeSlack = 32 * 32;

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

// Copies the bit pattern, so the hash takes in the exact value rather than a rounded one.
std::uint64_t bitsOf(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

}  // namespace

// Right and bottom edges are exclusive, so rectangles that merely touch do not intersect: x 0 with
// width 10 and x 10 with width 5 share no pixel.
bool PixelRect::intersects(const PixelRect& o) const {
    return !empty() && !o.empty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
}

bool PixelRect::contains(const PixelRect& o) const {
    return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h;
}

// An empty rectangle is left out altogether; otherwise its position would stretch the result.
PixelRect PixelRect::united(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    const int left = std::min(x, o.x), top = std::min(y, o.y);
    const int right = std::max(x + w, o.x + o.w), bottom = std::max(y + h, o.y + o.h);
    return PixelRect{left, top, right - left, bottom - top};
}

// No overlap gives a default PixelRect rather than one with negative sizes.
PixelRect PixelRect::intersected(const PixelRect& o) const {
    const int left = std::max(x, o.x), top = std::max(y, o.y);
    const int right = std::min(x + w, o.x + o.w), bottom = std::min(y + h, o.y + o.h);
    if (right <= left || bottom <= top) return PixelRect{};
    return PixelRect{left, top, right - left, bottom - top};
}

// Takes the extremes of all four corners, so a rotated quad is covered as well. The result is not
// clipped.
PixelRect FrameDamage::boxOf(const Quad& quad, const Viewport& viewport) {
    const Rect& area = viewport.designArea;
    float minX = quad.corners[0].x, maxX = minX, minY = quad.corners[0].y, maxY = minY;
    for (const Vertex& v : quad.corners) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    // Design units (y up) to view pixels (y down), as the renderer maps them.
    const float left = area.minX() + minX * viewport.scale;
    const float right = area.minX() + maxX * viewport.scale;
    // The y axis flips here, so the largest design y gives the top edge.
    const float top = area.maxY() - maxY * viewport.scale;
    const float bottom = area.maxY() - minY * viewport.scale;
    // Rounds outwards and adds a pixel on each side. A quad from 10.2 to 20.5 gets x0 = 9 and x1 =
    // 22, a width of 13.
    const int x0 = int(std::floor(left)) - 1, y0 = int(std::floor(top)) - 1;
    const int x1 = int(std::ceil(right)) + 1, y1 = int(std::ceil(bottom)) + 1;
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

// Compares exactly, without tolerance: a quad that moved by a fraction of a pixel counts as
// changed. The generation is compared along with the uid, so the same uid with another generation
// is another picture.
bool FrameDamage::same(const DrawnQuad& a, const DrawnQuad& b) const {
    if ((kinds_ & kPicture) && (a.uid != b.uid || a.generation != b.generation)) return false;
    if (kinds_ & kColor) {
        const Color4B &p = a.quad.color, &q = b.quad.color;
        if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) return false;
    }
    for (int i = 0; i < 4; ++i) {
        const Vertex &p = a.quad.corners[i], &q = b.quad.corners[i];
        if ((kinds_ & kPlace) && (p.x != q.x || p.y != q.y)) return false;
        if ((kinds_ & kFrame) && (p.u != q.u || p.v != q.v)) return false;
    }
    return true;
}

// Must cover no property that same ignores: quads drawn alike would then hash apart and nextLike
// would miss them. Equal hashes are only a hint, which same confirms.
std::uint64_t FrameDamage::hashOf(const DrawnQuad& q) const {
    std::uint64_t h = 0;
    if (kinds_ & kPicture) h = mix(mix(h, q.uid), q.generation);
    if (kinds_ & kColor) {
        const Color4B& c = q.quad.color;
        h = mix(h, std::uint64_t(c.r) | std::uint64_t(c.g) << 8 | std::uint64_t(c.b) << 16 |
                       std::uint64_t(c.a) << 24);
    }
    for (const Vertex& v : q.quad.corners) {
        if (kinds_ & kPlace) h = mix(mix(h, bitsOf(v.x)), bitsOf(v.y));
        if (kinds_ & kFrame) h = mix(mix(h, bitsOf(v.u)), bitsOf(v.v));
    }
    return h;
}

// The position in `in` of the first quad at or after `from` that is drawn like q, or in.size() if
// there is none. index must have been built from `in` under the current kinds_.
std::size_t FrameDamage::nextLike(const DrawnQuad& q, const std::vector<DrawnQuad>& in,
                                  const std::vector<std::pair<std::uint64_t, std::size_t>>& index,
                                  std::size_t from) const {
    const std::uint64_t h = hashOf(q);
    // The index is sorted by hash and then by position, so the search lands on the earliest
    // candidate not before `from`.
    for (auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(h, from));
         it != index.end() && it->first == h; ++it)
        if (same(q, in[it->second])) return it->second;
    return in.size();
}

void FrameDamage::compare(const std::vector<DrawnQuad>& before, const std::vector<DrawnQuad>& now,
                          const Viewport& viewport, const PixelRect& clip) {
    // Set before any box is added, since add clips to it.
    clip_ = clip;
    rects_.clear();
    boxesNow_.clear();
    // One box for each quad, empty ones included, so that boxesNow_ and now share their indexes.
    for (const DrawnQuad& q : now) boxesNow_.push_back(boxOf(q.quad, viewport).intersected(clip));
    const auto indexOf = [this](const std::vector<DrawnQuad>& quads,
                                std::vector<std::pair<std::uint64_t, std::size_t>>& index) {
        index.clear();
        for (std::size_t i = 0; i < quads.size(); ++i) index.emplace_back(hashOf(quads[i]), i);
        std::sort(index.begin(), index.end());
    };
    indexOf(before, beforeIndex_);
    indexOf(now, nowIndex_);
    const auto gone = [&](std::size_t i) { add(boxOf(before[i].quad, viewport)); };
    const auto came = [&](std::size_t j) { add(boxesNow_[j]); };

    // Walks both frames in order, matching quads drawn alike; where they part, the nearer of
    // the two ways to meet again wins: quads gone from the old frame, or quads new in this
    // one. Neither found: a quad that changed.
    std::size_t i = 0, j = 0;
    // Before A B C and now A C: A matches, then C is found one ahead in the old list while B is
    // nowhere in the new one, so only B's box is added and C matches again. Swapping two quads is
    // noticed too, since the lists are matched in order.
    while (i < before.size() && j < now.size()) {
        if (same(before[i], now[j])) {
            ++i, ++j;
            continue;
        }
        const std::size_t back = nextLike(now[j], before, beforeIndex_, i + 1);
        const std::size_t ahead = nextLike(before[i], now, nowIndex_, j + 1);
        const bool backFound = back < before.size(), aheadFound = ahead < now.size();
        // On a tie the old quads are dropped first.
        if (backFound && (!aheadFound || back - i <= ahead - j)) {
            for (; i < back; ++i) gone(i);
        } else if (aheadFound) {
            for (; j < ahead; ++j) came(j);
        } else {
            // Both boxes are needed: the old place must be repainted as well as the new one.
            gone(i++);
            came(j++);
        }
    }
    // Whatever one list has left after the other ran out is gone or new.
    for (; i < before.size(); ++i) gone(i);
    for (; j < now.size(); ++j) came(j);
}

// Adds up without counting a pixel twice, because add leaves no two rectangles overlapping.
long FrameDamage::area() const {
    long total = 0;
    for (const PixelRect& r : rects_) total += r.area();
    return total;
}

void FrameDamage::add(const PixelRect& rect) {
    PixelRect r = rect.intersected(clip_);
    if (r.empty()) return;
    // Folds in every rectangle it meets (or nearly fills the gap to), again after each fold.
    for (std::size_t k = 0; k < rects_.size();) {
        const PixelRect both = r.united(rects_[k]);
        // Two 10 by 10 squares at x 0 and x 50 have a union of 600 pixels, within 200 + 1024, so
        // they become one rectangle.
        if (r.intersects(rects_[k]) || both.area() <= r.area() + rects_[k].area() + kMergeSlack) {
            r = both;
            rects_.erase(rects_.begin() + long(k));
            // The grown rectangle may now reach ones already passed over. Each fold removes an
            // entry, so the restarts come to an end.
            k = 0;
            continue;
        }
        ++k;
    }
    rects_.push_back(r);
    if (rects_.size() > kMostRects) merge();
}

// Called with one rectangle more than kMostRects. Two go and at most one returns through add, so
// the calls between the two functions stop.
void FrameDamage::merge() {
    // The two whose union adds the fewest pixels become one.
    std::size_t bestA = 0, bestB = 1;
    // Negative means no pair seen yet. A real growth cannot be negative, because the rectangles do
    // not overlap.
    long bestGrowth = -1;
    for (std::size_t a = 0; a < rects_.size(); ++a)
        for (std::size_t b = a + 1; b < rects_.size(); ++b) {
            const long growth =
                rects_[a].united(rects_[b]).area() - rects_[a].area() - rects_[b].area();
            if (bestGrowth < 0 || growth < bestGrowth) {
                bestGrowth = growth;
                bestA = a;
                bestB = b;
            }
        }
    const PixelRect both = rects_[bestA].united(rects_[bestB]);
    // bestB is the higher index; erasing bestA first would shift it.
    rects_.erase(rects_.begin() + long(bestB));
    rects_.erase(rects_.begin() + long(bestA));
    // Goes through add again because the union may now overlap others in the list.
    add(both);
}

}  // namespace engine
