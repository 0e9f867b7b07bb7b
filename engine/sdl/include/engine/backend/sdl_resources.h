#pragma once

#include <string>

#include "engine/platform_hooks.h"

namespace engine {

// Pictures through SDL_image (PNG and what else it was built with).
class SdlPictureDecoder : public PictureDecoder {
  public:
    bool decode(const std::string& path, Picture* out, std::string* reason) override;
};

// System fonts through fontconfig and SDL_ttf; each face opened stays open for the process.
class SdlSystemFonts : public SystemFonts {
  public:
    bool lineHeight(const std::string& family, int points, int* height,
                    std::string* error) override;
    bool render(const std::string& family, int points, const std::string& text, Picture* out,
                std::string* error) override;
};

// Installs both into the core. Hosts call it once at start-up, before anything is loaded.
void installSdlResourceHooks();

}  // namespace engine
