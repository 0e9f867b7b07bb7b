#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/platform_hooks.h"

namespace engine {

// Pictures through SDL_image (PNG and what else it was built with).
class SdlPictureDecoder : public PictureDecoder {
  public:
    bool decode(const std::string& path, Picture* out, std::string* reason) override;
    // SDL keeps its error text per thread and frees it only when asked.
    void threadEnding() override;
};

class GlyphCache;

// System fonts through fontconfig and SDL_ttf; each face opened stays open for the process.
// Text made of digits and the signs around them (a percentage, a time) is put together from
// glyphs rasterised once per face and size, into the same picture SDL_ttf would draw.
class SdlSystemFonts : public SystemFonts {
  public:
    SdlSystemFonts();
    ~SdlSystemFonts() override;
    bool lineHeight(const std::string& family, int points, int* height,
                    std::string* error) override;
    bool render(const std::string& family, int points, const std::string& text, Picture* out,
                std::string* error) override;
    // The text rasterised whole by SDL_ttf, never from the glyph cache.
    bool renderWhole(const std::string& family, int points, const std::string& text, Picture* out,
                     std::string* error);
    // How many texts render() put together from cached glyphs.
    std::uint64_t composedTexts() const { return composed_; }

  private:
    std::map<const void*, std::unique_ptr<GlyphCache>> glyphs_;  // by opened face
    std::uint64_t composed_ = 0;
};

// Finds the face file for a font family (a stand-in when the family itself is absent). False,
// with the reason in `error`, when there is none. May be called from the game thread only.
using FontFileFinder =
    std::function<bool(const std::string& family, std::string* file, std::string* error)>;

// Installs both into the core, system fonts found by `findFontFile`. Hosts call it once at
// start-up, before anything is loaded.
void installSdlResourceHooks(FontFileFinder findFontFile);

#ifndef __EMSCRIPTEN__
// The face fontconfig picks for a family (its stand-in when the family is absent).
bool fontconfigFontFile(const std::string& family, std::string* file, std::string* error);
// As above, with the fonts fontconfig finds (a desktop's).
void installSdlResourceHooks();
#endif

}  // namespace engine
