/*
 * Draws captions as outlined, filled glyph paths and keeps a log of each drawn string with its
 * picture and pixel height. beginPicture sets the name that later log entries carry, so it must be
 * called before a picture's text is drawn. drawWrappedText chooses a size and line breaks, then
 * hands each line to drawText, where logging and the WordsOff switch apply. The name, the log and
 * the switch are shared by the whole process.
 */
#include "text.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "font_face.h"

namespace assetgen {

namespace {

// Capital height of Liberation Sans as a share of the font size.
const double kCapHeight = 0.72;
const double kLineSpacing = 1.18;

double textWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    return ext.x_advance;
}

// Fills lines greedily and needs the font already set on cr, since it measures with it. A word
// wider than maxWidth gets a line of its own and still overflows. Runs of white space, line breaks
// included, collapse to one space.
std::vector<std::string> wrapWords(cairo_t* cr, const std::string& text, double maxWidth) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word;
    std::string line;
    while (words >> word) {
        std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && textWidth(cr, candidate) > maxWidth) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string& currentPicture() {
    static std::string name;
    return name;
}

std::vector<DrawnText>& textLog() {
    static std::vector<DrawnText> log;
    return log;
}

// A depth rather than a flag, so nested WordsOff objects keep text off until the outermost one is
// destroyed.
int& wordsOffDepth() {
    static int depth = 0;
    return depth;
}

void recordText(cairo_t* cr, const std::string& text, double size) {
    if (text.find_first_not_of(' ') == std::string::npos) return;
    double dx = 0, dy = size * kCapHeight;
    // Converts the capital height to device pixels, so scaling by the painter is counted. Taking
    // the length of the vector keeps the result right under rotation too.
    cairo_user_to_device_distance(cr, &dx, &dy);
    textLog().push_back({currentPicture(), text, std::hypot(dx, dy)});
}

}  // namespace

WordsOff::WordsOff() {
    ++wordsOffDepth();
}

WordsOff::~WordsOff() {
    --wordsOffDepth();
}

void beginPicture(const std::string& name) {
    currentPicture() = name;
}

// Refers to the live log, which grows as more text is drawn.
const std::vector<DrawnText>& drawnTexts() {
    return textLog();
}

void drawText(cairo_t* cr, const std::string& text, double x, double centreY,
              const TextStyle& style, Align align) {
    // Returning before recordText keeps suppressed text out of the log as well as off the canvas.
    if (wordsOffDepth() > 0) return;
    recordText(cr, text, style.size);
    cairo_save(cr);
    useCaptionFont(cr, style.size);
    double width = textWidth(cr, text);
    double left = x;
    if (align == Align::Centre) left = x - width / 2;
    if (align == Align::Right) left = x - width;
    // Centres the capitals on centreY: at size 20 they are 14.4 high, so the baseline lies 7.2
    // below it.
    double baseline = centreY + style.size * kCapHeight / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, left, baseline);
    cairo_text_path(cr, text.c_str());
    if (style.outline.a > 0 && style.outlineWidth > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // A stroke straddles its path, so it is doubled and drawn first; the fill then covers the
        // inner half.
        strokeKeep(cr, style.outlineWidth * 2, style.outline);
    }
    fillPath(cr, style.fill);
    cairo_restore(cr);
}

double fitTextSize(cairo_t* cr, const std::string& text, double maxWidth, double maxSize) {
    cairo_save(cr);
    useCaptionFont(cr, maxSize);
    double width = textWidth(cr, text);
    cairo_restore(cr);
    if (width <= maxWidth || width <= 0) return maxSize;
    // Width grows in proportion to size: text 300 wide at size 40 gets size 20 for a limit of 150.
    return maxSize * maxWidth / width;
}

void drawWrappedText(cairo_t* cr, const std::string& text, double centreX, double centreY,
                     double maxWidth, double maxHeight, TextStyle style) {
    cairo_save(cr);
    std::vector<std::string> lines;
    for (;;) {
        useCaptionFont(cr, style.size);
        lines = wrapWords(cr, text, maxWidth);
        // The first line counts only its capital height and each further one a full step, so three
        // lines take 3.08 times the size.
        double blockHeight = style.size * (kCapHeight + (lines.size() - 1) * kLineSpacing);
        bool fitsAcross = true;
        // Wrapping cannot split a word, so a long one fits only once the size has shrunk enough.
        for (const std::string& l : lines) fitsAcross = fitsAcross && textWidth(cr, l) <= maxWidth;
        // The size limit ends the loop even when the text still does not fit.
        if ((blockHeight <= maxHeight && fitsAcross) || style.size < 8) break;
        style.size *= 0.94;
    }
    cairo_restore(cr);
    double step = style.size * kLineSpacing;
    // Places the middle of the block on centreY; with three lines the first sits one step above
    // it.
    double firstY = centreY - step * (lines.size() - 1) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        drawText(cr, lines[i], centreX, firstY + step * i, style, Align::Centre);
    }
}

}  // namespace assetgen
