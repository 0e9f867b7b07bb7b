#pragma once

#include <cairo.h>

#include <cstdint>

namespace assetgen {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgba hex(std::uint32_t rgb, double alpha = 1.0);
Rgba mix(const Rgba& from, const Rgba& to, double t);
Rgba lighter(const Rgba& c, double t);
Rgba darker(const Rgba& c, double t);
Rgba withAlpha(const Rgba& c, double alpha);

void setColour(cairo_t* cr, const Rgba& c);

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);
void circlePath(cairo_t* cr, double cx, double cy, double radius);

// Fills the current path with a top-to-bottom gradient and clears the path.
void fillVertical(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom);
// Fills the current path with a centre-out gradient and clears the path.
void fillRadial(cairo_t* cr, double cx, double cy, double radius, const Rgba& inner,
                const Rgba& outer);
void fillPath(cairo_t* cr, const Rgba& c);
void strokePath(cairo_t* cr, double width, const Rgba& c);
// Same as fillPath / strokePath but keeps the path for a following stroke.
void fillKeep(cairo_t* cr, const Rgba& c);
void strokeKeep(cairo_t* cr, double width, const Rgba& c);

// A soft drop shadow under a rounded rectangle, for panels and buttons.
void roundedShadow(cairo_t* cr, double x, double y, double w, double h, double radius,
                   double spread, double alpha);

// Filled triangle arrow head with its tip at (tipX, tipY), pointing along `angle` (radians,
// 0 = right, y down).
void arrowHead(cairo_t* cr, double tipX, double tipY, double angle, double size, const Rgba& c);

// Circular arrow: an arc around (cx, cy) from `start` to `end` (radians, y down, so a growing
// angle turns clockwise on screen) with a head at the `end`.
void curvedArrow(cairo_t* cr, double cx, double cy, double radius, double start, double end,
                 double width, const Rgba& c);

// A thick tick mark and a thick cross, centred in the box.
void tickMark(cairo_t* cr, double cx, double cy, double size, double width, const Rgba& c);
void crossMark(cairo_t* cr, double cx, double cy, double size, double width, const Rgba& c);

void hexagonPath(cairo_t* cr, double cx, double cy, double radius);

// Small deterministic random numbers, so every run draws the same pictures.
class Dice {
  public:
    explicit Dice(std::uint32_t seed) : state_(seed ? seed : 1) {}
    double next();  // in [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

  private:
    std::uint32_t state_;
};

}  // namespace assetgen
