#pragma once

#include <cairo.h>

#include <string>

namespace assetgen {

// The one typeface of every caption and of the bitmap font: Liberation Sans Bold, found
// through fontconfig. Returns nullptr (after one message on stderr) when no such font file is
// installed; callers then fall back to cairo's own sans face so pictures still get drawn.
cairo_font_face_t* captionFace();

// Path of the font file behind captionFace(), or "" when none was found.
const std::string& captionFontFile();

// True when the caption face has a glyph for `codePoint` (with no face found: printable
// ASCII only, which every fallback has).
bool captionFaceHas(unsigned codePoint);

// Sets the caption face (or the fallback) on `cr` at `pixelSize`.
void useCaptionFont(cairo_t* cr, double pixelSize);

}  // namespace assetgen
