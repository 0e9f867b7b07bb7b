#pragma once

#include <SDL_ttf.h>

#include <string>

namespace engine {

// An opened system font for `family` at `pointSize`, found by systemFontFile and kept
// open for the rest of the process. Null (with the reason in `error`) when nothing matches
// or the face cannot be opened.
TTF_Font* systemFont(const std::string& family, int pointSize, std::string* error);

// The face file for `family` (a stand-in when the family itself is absent). Each platform has
// its own: fontconfig's match on the desktop (fontconfig_font_file.cpp), the face shipped
// with the assets in a browser. False, with the reason in `error`, when there is none.
bool systemFontFile(const std::string& family, std::string* file, std::string* error);

}  // namespace engine
