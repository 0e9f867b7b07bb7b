#pragma once

#include <SDL_ttf.h>

#include <string>

namespace engine {

// An opened system font for `family` at `pointSize`, matched through fontconfig and kept
// open for the rest of the process. Null (with the reason in `error`) when nothing matches
// or the face cannot be opened.
TTF_Font* systemFont(const std::string& family, int pointSize, std::string* error);

}  // namespace engine
