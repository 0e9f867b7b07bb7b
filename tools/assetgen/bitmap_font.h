#pragma once

#include <string>

#include "output_log.h"

namespace assetgen {

struct BitmapFontLook {
    std::string fntName;    // e.g. "QRN_Font.fnt"; the page is the same name ending in .png
    double pixelSize = 40;  // font size handed to cairo
    int outline = 2;        // dark rim around each white glyph, in pixels
};

// Renders printable ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic (as far as the face
// has them) and a replacement box for anything else (U+FFFD), white with a dark rim, so
// labels tinted red or green keep their edge on any background, and writes the BMFont text
// description and its page.
bool writeBitmapFont(const BitmapFontLook& look, const std::string& dir, OutputLog& log);

}  // namespace assetgen
