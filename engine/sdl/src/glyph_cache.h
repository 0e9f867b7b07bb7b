#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/platform_hooks.h"

namespace engine {

// The glyphs of one opened font, each rasterised once, so that text made only of them (a
// number that changes every few frames) is put together from them instead of being
// rasterised again. The result is the very picture SDL_ttf's blended rendering gives: it
// writes each glyph's coverage into the line's alpha the same way, at the same places.
// Text with other characters, a kerned pair or line breaks is left to SDL_ttf.
class GlyphCache {
  public:
    explicit GlyphCache(TTF_Font* font) : font_(font) {}

    // False when the text is not one this cache puts together (render it whole instead).
    bool compose(const std::string& text, Picture* out);

  private:
    struct Glyph {
        int width = 0, height = 0;
        int origin = 0;   // x of the pen's start inside the picture
        int advance = 0;  // pixels the pen moves on
        std::vector<std::uint8_t> alpha;
    };
    const Glyph* glyph(char c);

    TTF_Font* font_;
    std::map<char, Glyph> glyphs_;
};

}  // namespace engine
