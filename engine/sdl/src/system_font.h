#pragma once

#include <SDL_ttf.h>

#include <string>

#include "engine/backend/sdl_resources.h"

namespace engine {

// An opened system font for `family` at `pointSize`, found by the font file finder and kept
// open for the rest of the process. Null (with the reason in `error`) when nothing matches
// or the face cannot be opened.
TTF_Font* systemFont(const std::string& family, int pointSize, std::string* error);

// Where systemFont finds the face files from now on (installSdlResourceHooks sets it).
void setFontFileFinder(FontFileFinder finder);

}  // namespace engine
