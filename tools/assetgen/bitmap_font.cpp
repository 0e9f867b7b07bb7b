/*
 * Renders a caption font into one PNG page of white, dark-rimmed letters and writes the text .fnt
 * that says where they sit on it. writeBitmapFont first measures the characters from glyphSet and
 * packs their cells in rows, because the page height is known only then. A second pass draws at
 * the places the first stored in the Glyph records. The page is written before the .fnt, and a
 * failed write returns false at once.
 */
#include "bitmap_font.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "draw.h"
#include "font_face.h"
#include "picture.h"

namespace assetgen {

namespace {

// Printable ASCII, Latin-1, Latin Extended-A, Greek and basic Cyrillic (those the face has), and
// the punctuation a player's name or the game's own texts may use; names come from a service and
// may be written in any of them.
struct Range {
    // Both ends are included. Ranges must not overlap, or a character would get two records with
    // the same id.
    unsigned first, last;
};
const Range kRanges[] = {
    {0x20, 0x7E},     {0xA0, 0xFF},     {0x100, 0x17F},   {0x370, 0x3FF},
    {0x400, 0x45F},   {0x490, 0x491},   {0x2013, 0x2014}, {0x2018, 0x201E},
    {0x2022, 0x2022}, {0x2026, 0x2026}, {0x20AC, 0x20AC},
};
// Drawn for any character the font lacks, so a name never silently loses a letter.
const unsigned kReplacementChar = 0xFFFD;
const int kPageWidth = 1024;
const int kGap = 2;

// Encodes a code point as UTF-8, which cairo's text calls expect. 0xE9 takes two bytes, 0xC0 | 3
// and 0x80 | 0x29, giving C3 A9; 0x20AC takes three, E2 82 AC.
std::string utf8(unsigned c) {
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

std::vector<unsigned> glyphSet() {
    std::vector<unsigned> codes;
    for (const Range& r : kRanges)
        for (unsigned c = r.first; c <= r.last; ++c)
            if (c == ' ' || captionFaceHas(c)) codes.push_back(c);
    // Added without asking the face, since drawReplacement builds this one by hand.
    codes.push_back(kReplacementChar);
    return codes;
}

// A white box with a dark question mark cut into it, the size of a capital: the label tints
// it like any letter.
void drawReplacement(cairo_t* cr, double left, double baseline, double capHeight, double width,
                     double pixelSize) {
    // The box reaches 1.1 capitals above the baseline and 0.1 below. The extents writeBitmapFont
    // sets for this character must match, or the box leaves its cell.
    roundedRectPath(cr, left, baseline - capHeight * 1.1, width, capHeight * 1.2, capHeight * 0.15);
    fillPath(cr, {1, 1, 1, 1});
    cairo_text_extents_t ext;
    cairo_set_font_size(cr, pixelSize * 0.9);
    cairo_text_extents(cr, "?", &ext);
    cairo_new_path(cr);
    cairo_move_to(cr, left + (width - ext.x_advance) / 2, baseline - capHeight * 0.1 + 0.5);
    cairo_text_path(cr, "?");
    fillPath(cr, {0.06, 0.06, 0.09, 1});
    cairo_set_font_size(cr, pixelSize);
}

struct Glyph {
    int id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
    double penX = 0, penY = 0;  // glyph origin inside its cell
};

std::string pageNameOf(const std::string& fntName) {
    std::string base = fntName;
    std::size_t dot = base.rfind('.');
    if (dot != std::string::npos) base.erase(dot);
    return base + ".png";
}

std::string faceName() {
    return captionFace() ? "Liberation Sans" : "Sans";
}

}  // namespace

bool writeBitmapFont(const BitmapFontLook& look, const std::string& dir, OutputLog& log) {
    // Measure on a scratch surface first: the page size depends on the glyph sizes.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* measure = cairo_create(scratch);
    useCaptionFont(measure, look.pixelSize);
    cairo_font_extents_t font;
    cairo_font_extents(measure, &font);
    const int rim = look.outline + 1;  // outline plus a pixel for antialiasing
    // The outline adds to both top and bottom: ascent 30.4, descent 8.3 and outline 2 give a
    // lineHeight of 39 + 4 = 43 and a base of 30 + 2 = 32.
    const int lineHeight = int(std::lround(font.ascent + font.descent)) + 2 * look.outline;
    const int base = int(std::lround(font.ascent)) + look.outline;

    cairo_text_extents_t capital;
    cairo_text_extents(measure, "H", &capital);
    const double capHeight = -capital.y_bearing;
    const double replacementWidth = capital.width * 1.05;

    std::vector<Glyph> glyphs;
    int penX = kGap, penY = kGap, shelf = 0;
    for (unsigned c : glyphSet()) {
        const std::string text = utf8(c);
        cairo_text_extents_t ext;
        cairo_text_extents(measure, text.c_str(), &ext);
        if (c == kReplacementChar) {
            ext.x_bearing = 0;
            ext.width = replacementWidth;
            ext.y_bearing = -capHeight * 1.1;
            ext.height = capHeight * 1.2;
            ext.x_advance = replacementWidth + capital.x_bearing * 2;
        }
        Glyph g;
        g.id = c;
        g.xadvance = int(std::lround(ext.x_advance)) + 1;
        // A space has no ink: its record keeps an empty cell and only moves the cursor on, and the
        // drawing pass skips it by its zero width.
        if (c != ' ') {
            // Floor and ceil widen the ink box to whole pixels. With rim 3 and base 32, ink from x
            // 1.3 to 11.5 and y -20.6 to 0.3 gives a 17 x 28 cell, offsets -2 and 8, and a pen at
            // 2, 24. Since 8 + 24 is base again, letters line up on one baseline.
            int left = int(std::floor(ext.x_bearing));
            int top = int(std::floor(ext.y_bearing));
            int right = int(std::ceil(ext.x_bearing + ext.width));
            int bottom = int(std::ceil(ext.y_bearing + ext.height));
            g.width = right - left + 2 * rim;
            g.height = bottom - top + 2 * rim;
            g.xoffset = left - rim;
            g.yoffset = base + top - rim;
            g.penX = rim - left;
            g.penY = rim - top;
            // Starts a new row below the tallest cell of the current one. At penX 1010 a 17 wide
            // cell wraps, as 1010 + 17 + 2 exceeds 1024. A cell wider than 1020 would fit in no
            // row.
            if (penX + g.width + kGap > kPageWidth) {
                penX = kGap;
                penY += shelf + kGap;
                shelf = 0;
            }
            g.x = penX;
            g.y = penY;
            penX += g.width + kGap;
            shelf = std::max(shelf, g.height);
        }
        glyphs.push_back(g);
    }
    cairo_destroy(measure);
    cairo_surface_destroy(scratch);
    int pageHeight = penY + shelf + kGap;
    // Rounds up to a multiple of four: 413 becomes 416.
    pageHeight = (pageHeight + 3) / 4 * 4;

    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPageWidth, pageHeight);
    cairo_t* cr = cairo_create(page);
    useCaptionFont(cr, look.pixelSize);
    // Mitred joins could throw spikes past the rim that the cell allows for.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const Glyph& g : glyphs) {
        if (g.width == 0) continue;
        if (unsigned(g.id) == kReplacementChar) {
            drawReplacement(cr, g.x + g.penX, g.y + g.penY, capHeight, replacementWidth,
                            look.pixelSize);
            continue;
        }
        const std::string text = utf8(unsigned(g.id));
        cairo_new_path(cr);
        cairo_move_to(cr, g.x + g.penX, g.y + g.penY);
        cairo_text_path(cr, text.c_str());
        // The stroke is centred on the letter's edge, so twice the outline leaves one outline
        // outside it. The white fill hides the inner half and so must come second.
        strokeKeep(cr, look.outline * 2.0, {0.06, 0.06, 0.09, 0.95});
        fillPath(cr, {1, 1, 1, 1});
    }
    cairo_destroy(cr);
    std::string pageName = pageNameOf(look.fntName);
    bool ok = writePng(page, dir + "/" + pageName);
    cairo_surface_destroy(page);
    if (!ok) return false;
    log.add(FileKind::FontPage, pageName);

    std::ostringstream s;
    s << "info face=\"" << faceName() << "\" size=" << int(std::lround(look.pixelSize))
      << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0"
      << " spacing=" << kGap << ',' << kGap << " outline=" << look.outline << "\n"
      << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << kPageWidth
      << " scaleH=" << pageHeight << " pages=1 packed=0\n"
      << "page id=0 file=\"" << pageName << "\"\n"
      << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& g : glyphs) {
        s << "char id=" << g.id << " x=" << g.x << " y=" << g.y << " width=" << g.width
          << " height=" << g.height << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset
          << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
    }
    std::ofstream fnt(dir + "/" + look.fntName, std::ios::trunc);
    fnt << s.str();
    fnt.close();
    // Tested after close, because buffered text may fail only when it is flushed; a failed open
    // shows here too. By then the page is already on disk and logged.
    if (!fnt) {
        std::fprintf(stderr, "assetgen: cannot write %s/%s\n", dir.c_str(), look.fntName.c_str());
        return false;
    }
    log.add(FileKind::Font, look.fntName);
    return true;
}

}  // namespace assetgen
