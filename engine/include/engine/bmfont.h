#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/geometry.h"

namespace engine {

// A font in the BMFont text format: one page picture and its glyph rectangles.
struct BitmapFont {
    struct Char {
        Rect source;                     // page pixels, origin top-left
        float xOffset = 0, yOffset = 0;  // from the pen and from the line top, y down
        float xAdvance = 0;
    };
    float lineHeight = 0;
    float base = 0;
    int pageWidth = 0, pageHeight = 0;  // as the font declares them
    std::string pageFile;               // relative to the font's folder
    std::map<std::uint32_t, Char> chars;
    std::map<std::pair<std::uint32_t, std::uint32_t>, float> kerning;

    const Char* find(std::uint32_t code) const {
        auto it = chars.find(code);
        return it == chars.end() ? nullptr : &it->second;
    }
    float kerningBetween(std::uint32_t first, std::uint32_t second) const {
        auto it = kerning.find({first, second});
        return it == kerning.end() ? 0 : it->second;
    }
};

// Parses the text form of a .fnt file. False, with the fault in `error`, when the text is
// not a usable font (no common line, no page 0, a line whose values are not numbers).
bool parseBitmapFont(const std::string& text, BitmapFont* out, std::string* error);

}  // namespace engine
