#include "engine/backend/sdl_resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

#include "glyph_cache.h"
#include "system_font.h"

namespace engine {

namespace {

// Copies an RGBA32 surface into packed rows (the surface's rows may be padded; ours are not).
void copyPixels(SDL_Surface* rgba, Picture* out) {
    out->width = rgba->w;
    out->height = rgba->h;
    const std::size_t row = std::size_t(rgba->w) * 4;
    out->rgba.resize(row * std::size_t(rgba->h));
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out->rgba.data() + row * std::size_t(y), src + std::size_t(rgba->pitch) * y,
                    row);
    SDL_UnlockSurface(rgba);
}

}  // namespace

// SDL keeps an error message per thread and gives it back only for threads it started
// itself: a decoding thread of ours hands it back when it ends (else every worker that ever
// met a damaged picture leaks it).
namespace {
struct SdlThreadStateRelease {
    ~SdlThreadStateRelease() { SDL_TLSCleanup(); }
};
}  // namespace

bool SdlPictureDecoder::decode(const std::string& path, Picture* out, std::string* reason) {
    static thread_local SdlThreadStateRelease releaseAtThreadEnd;
    (void)releaseAtThreadEnd;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        *reason = IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        *reason = SDL_GetError();
        return false;
    }
    copyPixels(rgba, out);
    SDL_FreeSurface(rgba);
    return true;
}

SdlSystemFonts::SdlSystemFonts() = default;
SdlSystemFonts::~SdlSystemFonts() = default;

void SdlPictureDecoder::threadEnding() {
    SDL_TLSCleanup();
}

bool SdlSystemFonts::lineHeight(const std::string& family, int points, int* height,
                                std::string* error) {
    TTF_Font* font = systemFont(family, points, error);
    if (!font) return false;
    *height = TTF_FontHeight(font);
    return true;
}

bool SdlSystemFonts::render(const std::string& family, int points, const std::string& text,
                            Picture* out, std::string* error) {
    TTF_Font* font = systemFont(family, points, error);
    if (!font) return false;
    auto cache = glyphs_.find(font);
    if (cache == glyphs_.end())
        cache = glyphs_.emplace(font, std::make_unique<GlyphCache>(font)).first;
    if (cache->second->compose(text, out)) {
        ++composed_;
        return true;
    }
    return renderWhole(family, points, text, out, error);
}

bool SdlSystemFonts::renderWhole(const std::string& family, int points, const std::string& text,
                                 Picture* out, std::string* error) {
    TTF_Font* font = systemFont(family, points, error);
    if (!font) return false;
    const SDL_Color white{255, 255, 255, 255};
    // Only the wrapping renderer breaks lines at '\n' (a width of 0 wraps nowhere else).
    SDL_Surface* rendered = text.find('\n') == std::string::npos
                                ? TTF_RenderUTF8_Blended(font, text.c_str(), white)
                                : TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0);
    if (!rendered) {
        *error = TTF_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) {
        *error = SDL_GetError();
        return false;
    }
    copyPixels(rgba, out);
    SDL_FreeSurface(rgba);
    return true;
}

void installSdlResourceHooks(FontFileFinder findFontFile) {
    // SDL works out the CPU's features on first use, and not safely from two threads at once:
    // a decoding thread's blit racing the audio code's first conversion could leave SSE2 unset
    // for good, and every sound then failed to convert. Settle it here, before any decoding
    // thread exists.
    SDL_HasSSE2();
    setPictureDecoder(std::make_unique<SdlPictureDecoder>());
    setFontFileFinder(std::move(findFontFile));
    setSystemFonts(std::make_unique<SdlSystemFonts>());
}

#ifndef __EMSCRIPTEN__
void installSdlResourceHooks() {
    installSdlResourceHooks(fontconfigFontFile);
}
#endif

}  // namespace engine
