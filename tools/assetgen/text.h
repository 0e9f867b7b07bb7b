#pragma once

#include <cairo.h>

#include <string>
#include <vector>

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

// Every line drawText draws is measured where it lands: its capitals' height in pixels of the
// picture being painted (which the game shows one pixel to one design unit). The picture
// being painted is named first, so a report can say which one a small text is in.
struct DrawnText {
    std::string picture;
    std::string text;
    double capHeight = 0;
};
void beginPicture(const std::string& name);
const std::vector<DrawnText>& drawnTexts();

// While one lives, drawText draws nothing: for pictures shown as small decorations inside
// another, where their words could not be read anyway.
class WordsOff {
  public:
    WordsOff();
    ~WordsOff();
    WordsOff(const WordsOff&) = delete;
    WordsOff& operator=(const WordsOff&) = delete;
};

// Largest size not above `maxSize` at which `text` is at most `maxWidth` wide.
double fitTextSize(cairo_t* cr, const std::string& text, double maxWidth, double maxSize);

// Word-wraps `text` into lines at most `maxWidth` wide, shrinking the size until the block fits
// in `maxHeight`, and draws the lines centred on (centreX, centreY).
void drawWrappedText(cairo_t* cr, const std::string& text, double centreX, double centreY,
                     double maxWidth, double maxHeight, TextStyle style);

}  // namespace assetgen
