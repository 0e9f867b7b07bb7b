/*
 * Turns the four corners of a textured quad into the terms of a rectangle copy: source, upright
 * box, angle and flips. Positions give the box and the angle, after a mirrored quad has had its
 * left and right corners exchanged. Texture coordinates travel with their corners, so that
 * exchange shows up later as a flip.
 */
#include "quad_placement.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {
constexpr double kPi = 3.14159265358979323846;
// Corners closer than this (pixels) to a true rectangle count as one.
constexpr float kSquareness = 0.01f;
}  // namespace

QuadPlacement placeQuad(const SDL_Vertex (&corners)[4], int textureWidth, int textureHeight) {
    QuadPlacement p;
    SDL_Vertex c[4] = {corners[0], corners[1], corners[2], corners[3]};
    // Mirrored by a negative scale: the same picture seen from behind, that is a flip.
    const float ex = c[1].position.x - c[0].position.x, ey = c[1].position.y - c[0].position.y;
    const float fx = c[2].position.x - c[0].position.x, fy = c[2].position.y - c[0].position.y;
    // With y down, an unmirrored quad gives a negative cross product here. A picture flipped top
    // to bottom gives a positive one, and comes out as flipX with a half turn, which looks the
    // same.
    if (ex * fy - ey * fx > 0) {
        std::swap(c[0], c[1]);
        std::swap(c[2], c[3]);
    }
    const float ax = c[1].position.x - c[0].position.x, ay = c[1].position.y - c[0].position.y;
    const float bx = c[2].position.x - c[0].position.x, by = c[2].position.y - c[0].position.y;
    const float w = std::hypot(ax, ay), h = std::hypot(bx, by);
    const float dx = c[0].position.x + ax + bx - c[3].position.x;
    const float dy = c[0].position.y + ay + by - c[3].position.y;
    // The dot product over w * h is the cosine of the corner's angle, so that test does not depend
    // on size. The other two want the fourth corner where the two edges put it.
    p.rectangle = w > 0 && h > 0 && std::fabs(ax * bx + ay * by) <= kSquareness * w * h &&
                  std::fabs(dx) <= kSquareness && std::fabs(dy) <= kSquareness;

    // The middle of the diagonal stays put under a turn, so the upright box can be built around
    // it.
    const float cx = (c[0].position.x + c[3].position.x) / 2;
    const float cy = (c[0].position.y + c[3].position.y) / 2;
    p.box = SDL_FRect{cx - w / 2, cy - h / 2, w, h};
    const double angle = std::atan2(ay, ax) * 180 / kPi;
    p.angle = std::fabs(angle) < 1e-4 ? 0 : angle;
    const double quarters = p.angle / 90;
    const long whole = std::lround(quarters);
    // The remainder of a negative number is negative in C++, hence the added 4: -90 degrees gives
    // -1, then 3.
    if (std::fabs(quarters - double(whole)) <= 1e-4) p.quarterTurns = int(((whole % 4) + 4) % 4);

    const float pw = float(textureWidth), ph = float(textureHeight);
    float u0 = c[0].tex_coord.x, u1 = u0, v0 = c[0].tex_coord.y, v1 = v0;
    for (const SDL_Vertex& k : c) {
        u0 = std::min(u0, k.tex_coord.x);
        u1 = std::max(u1, k.tex_coord.x);
        v0 = std::min(v0, k.tex_coord.y);
        v1 = std::max(v1, k.tex_coord.y);
    }
    const int x0 = int(std::lround(u0 * pw)), y0 = int(std::lround(v0 * ph));
    p.source = SDL_Rect{x0, y0, int(std::lround(u1 * pw)) - x0, int(std::lround(v1 * ph)) - y0};
    // The page's x does not change along the picture's bottom edge, so that edge runs down the
    // page.
    p.storedTurned = c[0].tex_coord.x == c[1].tex_coord.x;
    if (!p.storedTurned) {
        p.flipX = c[0].tex_coord.x > c[1].tex_coord.x;
        p.flipY = c[0].tex_coord.y < c[2].tex_coord.y;
    } else {
        p.flipX = c[0].tex_coord.y > c[1].tex_coord.y;
        p.flipY = c[0].tex_coord.x > c[2].tex_coord.x;
    }
    return p;
}

// Rounds the edges, not the size, so boxes that share an edge meet without gap or overlap. From
// 0.4 with width 1.2 the edges go to 0 and 2, a width of 2.
SDL_Rect pixelRect(const SDL_FRect& box) {
    const int x0 = int(std::lround(box.x)), y0 = int(std::lround(box.y));
    const int x1 = int(std::lround(box.x + box.w)), y1 = int(std::lround(box.y + box.h));
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// A 4 × 2 box at (0, 0) has its centre at (2, 1) and becomes 2 × 4 at (1, -1).
SDL_FRect turnedBox(const SDL_FRect& box, int quarterTurns) {
    if (quarterTurns % 2 == 0) return box;
    const float cx = box.x + box.w / 2, cy = box.y + box.h / 2;
    return SDL_FRect{cx - box.h / 2, cy - box.w / 2, box.h, box.w};
}

}  // namespace engine
