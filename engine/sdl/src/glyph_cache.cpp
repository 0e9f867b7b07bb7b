#include "glyph_cache.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Digits and what goes with them: the characters of counters and times. Pairs the face
// kerns (in Liberation Sans, "11") are left to SDL_ttf.
bool composable(char c) {
    return (c >= '0' && c <= '9') || c == '%' || c == ' ' || c == '.' || c == ':';
}

}  // namespace

const GlyphCache::Glyph* GlyphCache::glyph(char c) {
    if (auto it = glyphs_.find(c); it != glyphs_.end()) return &it->second;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_, Uint32(c), &minX, &maxX, &minY, &maxY, &advance) != 0)
        return nullptr;
    Glyph g;
    g.advance = advance;
    // A glyph that reaches left of its pen starts its picture there, as a line does.
    g.origin = std::max(0, -minX);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font_, Uint32(c), white);
    if (rendered) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!argb) return nullptr;
        g.width = argb->w;
        g.height = argb->h;
        g.alpha.resize(std::size_t(g.width) * std::size_t(g.height));
        SDL_LockSurface(argb);
        for (int y = 0; y < g.height; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const std::uint8_t*>(argb->pixels) + std::size_t(argb->pitch) * y);
            for (int x = 0; x < g.width; ++x)
                g.alpha[std::size_t(y) * g.width + x] = std::uint8_t(row[x] >> 24);
        }
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
    }
    return &(glyphs_[c] = std::move(g));
}

bool GlyphCache::compose(const std::string& text, Picture* out) {
    if (text.empty()) return false;
    std::vector<const Glyph*> line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!composable(text[i])) return false;
        // SDL_ttf places kerned pairs at fractions of a pixel this cache cannot see.
        if (i > 0 &&
            TTF_GetFontKerningSizeGlyphs32(font_, Uint32(text[i - 1]), Uint32(text[i])) != 0)
            return false;
        const Glyph* g = glyph(text[i]);
        if (!g) return false;
        line.push_back(g);
    }
    // The size SDL_ttf gives the line (no rasterising: metrics only).
    int width = 0, height = 0;
    if (TTF_SizeUTF8(font_, text.c_str(), &width, &height) != 0 || width <= 0 || height <= 0)
        return false;
    int start = 0, pen = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        start = std::max(start, line[i]->origin - pen);
        pen += line[i]->advance;
    }
    std::vector<std::uint8_t> alpha(std::size_t(width) * std::size_t(height), 0);
    pen = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Glyph* g = line[i];
        if (g->height != height) return false;
        const int left = start + pen - g->origin;
        for (int y = 0; y < g->height; ++y)
            for (int x = std::max(0, -left); x < g->width && left + x < width; ++x)
                alpha[std::size_t(y) * width + std::size_t(left + x)] |=
                    g->alpha[std::size_t(y) * g->width + x];
        pen += g->advance;
    }
    out->width = width;
    out->height = height;
    out->rgba.assign(alpha.size() * 4, 255);
    for (std::size_t i = 0; i < alpha.size(); ++i) out->rgba[i * 4 + 3] = alpha[i];
    return true;
}

}  // namespace engine
