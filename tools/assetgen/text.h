#pragma once

#include <cairo.h>

#include <string>

#include "draw.h"

namespace assetgen {

enum class Align { Left, Centre, Right };

struct TextStyle {
    double size = 24;
    Rgba fill = {1, 1, 1, 1};
    Rgba outline = {0, 0, 0, 0};  // alpha 0: no outline
    double outlineWidth = 0;      // drawn outside the glyphs
};

// Draws one line so that its capitals are vertically centred on `centreY`; `x` is the left
// edge, the centre or the right edge depending on `align`.
void drawText(cairo_t* cr, const std::string& text, double x, double centreY,
              const TextStyle& style, Align align = Align::Centre);

// Largest size not above `maxSize` at which `text` is at most `maxWidth` wide.
double fitTextSize(cairo_t* cr, const std::string& text, double maxWidth, double maxSize);

// Word-wraps `text` into lines at most `maxWidth` wide, shrinking the size until the block fits
// in `maxHeight`, and draws the lines centred on (centreX, centreY).
void drawWrappedText(cairo_t* cr, const std::string& text, double centreX, double centreY,
                     double maxWidth, double maxHeight, TextStyle style);

}  // namespace assetgen
