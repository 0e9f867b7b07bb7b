/*
 * Thin drawing layer over a cairo context. Path helpers only add outlines, and fill or stroke
 * helpers then set a source and paint, so a shape is a path call followed by a paint call. Colour,
 * line width and the current path live in the shared cairo_t, and no function here saves or
 * restores them. Colour arithmetic and the random numbers do not touch cairo.
 */
#include "draw.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Rgba hex(std::uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

// t is not clamped, so values outside 0..1 run past either colour; alpha blends like the channels.
Rgba mix(const Rgba& from, const Rgba& to, double t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

Rgba lighter(const Rgba& c, double t) {
    return mix(c, {1, 1, 1, c.a}, t);
}
Rgba darker(const Rgba& c, double t) {
    return mix(c, {0, 0, 0, c.a}, t);
}
Rgba withAlpha(const Rgba& c, double alpha) {
    return {c.r, c.g, c.b, alpha};
}

void setColour(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Capping at half the shorter side keeps the corner arcs from overlapping: a 100 x 40 box
    // asked for radius 30 gets 20, so its ends become half circles.
    double r = std::min(radius, std::min(w, h) / 2);
    // Without a new sub-path, cairo_arc would draw a line from the current point to the first
    // corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void circlePath(cairo_t* cr, double cx, double cy, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void fillRadial(cairo_t* cr, double cx, double cy, double radius, const Rgba& inner,
                const Rgba& outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void fillPath(cairo_t* cr, const Rgba& c) {
    setColour(cr, c);
    cairo_fill(cr);
}

void strokePath(cairo_t* cr, double width, const Rgba& c) {
    setColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void fillKeep(cairo_t* cr, const Rgba& c) {
    setColour(cr, c);
    cairo_fill_preserve(cr);
}

void strokeKeep(cairo_t* cr, double width, const Rgba& c) {
    setColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
}

void roundedShadow(cairo_t* cr, double x, double y, double w, double h, double radius,
                   double spread, double alpha) {
    // Stacked translucent outlines read as a blur and cost next to nothing.
    const int steps = 6;
    // Darkness builds where layers overlap: with alpha 0.6 each adds 0.1, and under all six the
    // opacity is 1 - 0.9^6, about 0.47. The downward shift makes the shadow reach 1.5 spreads
    // below the box but only 0.5 above.
    for (int i = steps; i >= 1; --i) {
        double grow = spread * i / steps;
        roundedRectPath(cr, x - grow, y - grow + spread * 0.5, w + 2 * grow, h + 2 * grow,
                        radius + grow);
        fillPath(cr, {0, 0, 0, alpha / steps});
    }
}

void arrowHead(cairo_t* cr, double tipX, double tipY, double angle, double size, const Rgba& c) {
    // Both rear corners lie `size` from the tip, 0.5 rad either side of the reverse direction;
    // size 10 puts them about 8.8 back and 4.8 to each side.
    double back = angle + M_PI;
    double spread = 0.5;
    cairo_move_to(cr, tipX, tipY);
    cairo_line_to(cr, tipX + size * std::cos(back - spread), tipY + size * std::sin(back - spread));
    cairo_line_to(cr, tipX + size * std::cos(back + spread), tipY + size * std::sin(back + spread));
    cairo_close_path(cr);
    fillPath(cr, c);
}

void curvedArrow(cairo_t* cr, double cx, double cy, double radius, double start, double end,
                 double width, const Rgba& c) {
    bool clockwise = end > start;
    // Stop the shaft short of the tip so the head covers its end.
    double headAngle = (width * 1.4) / radius;
    // Width 10 on radius 50 trims 0.28 rad. The sweep must be longer than the trim, because cairo
    // shifts an end angle on the wrong side of the start by full turns.
    double shaftEnd = clockwise ? end - headAngle : end + headAngle;
    cairo_new_path(cr);
    if (clockwise) {
        cairo_arc(cr, cx, cy, radius, start, shaftEnd);
    } else {
        cairo_arc_negative(cr, cx, cy, radius, start, shaftEnd);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    strokePath(cr, width, c);
    // Restores cairo's default cap, not the one the caller may have set.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    double tipX = cx + radius * std::cos(end);
    double tipY = cy + radius * std::sin(end);
    double tangent = clockwise ? end + M_PI / 2 : end - M_PI / 2;
    arrowHead(cr, tipX, tipY, tangent, width * 2.6, c);
}

void tickMark(cairo_t* cr, double cx, double cy, double size, double width, const Rgba& c) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - size * 0.45, cy + size * 0.02);
    cairo_line_to(cr, cx - size * 0.12, cy + size * 0.33);
    cairo_line_to(cr, cx + size * 0.45, cy - size * 0.32);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    strokePath(cr, width, c);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

void crossMark(cairo_t* cr, double cx, double cy, double size, double width, const Rgba& c) {
    double h = size * 0.36;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - h, cy - h);
    cairo_line_to(cr, cx + h, cy + h);
    cairo_move_to(cr, cx + h, cy - h);
    cairo_line_to(cr, cx - h, cy + h);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    strokePath(cr, width, c);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void hexagonPath(cairo_t* cr, double cx, double cy, double radius) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 6; ++i) {
        // Corners at 30, 90, 150 degrees and so on put points at top and bottom; radius 10 gives
        // 20 tall and about 17.3 wide.
        double a = M_PI / 6 + i * M_PI / 3;
        double x = cx + radius * std::cos(a);
        double y = cy + radius * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

double Dice::next() {
    // xorshift32: tiny, fast and the same on every machine.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The low 24 bits over 2^24 stay below 1; seed 1 steps to 270369, giving about 0.016. The
    // state cannot reach zero, where it would stick, since the constructor replaces a zero seed
    // and these shifts keep nonzero values nonzero.
    return (state_ & 0xffffff) / double(0x1000000);
}

}  // namespace assetgen
