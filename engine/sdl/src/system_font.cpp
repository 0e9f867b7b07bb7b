#include "system_font.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <utility>

namespace engine {

namespace {

// The face file fontconfig picks for a family (its stand-in when the family is absent).
bool matchFamily(const std::string& family, std::string* file, std::string* error) {
    static const bool ready = FcInit() == FcTrue;
    if (!ready) {
        *error = "fontconfig did not start";
        return false;
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern) {
        *error = "not a font name fontconfig understands";
        return false;
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* path = nullptr;
    const bool found =
        match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
    if (found) *file = reinterpret_cast<const char*>(path);
    if (match) FcPatternDestroy(match);
    if (!found) *error = "no installed font matches";
    return found;
}

}  // namespace

TTF_Font* systemFont(const std::string& family, int pointSize, std::string* error) {
    static std::mutex mutex;
    static auto* open = new std::map<std::pair<std::string, int>, TTF_Font*>;
    std::lock_guard<std::mutex> lock(mutex);
    const auto key = std::make_pair(family, pointSize);
    if (auto it = open->find(key); it != open->end()) return it->second;

    if (!TTF_WasInit() && TTF_Init() != 0) {
        *error = std::string("the font library did not start: ") + TTF_GetError();
        return nullptr;
    }
    std::string file;
    if (!matchFamily(family, &file, error)) return nullptr;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pointSize);
    if (!font) {
        *error = "cannot open " + file + ": " + TTF_GetError();
        return nullptr;
    }
    (*open)[key] = font;
    return font;
}

}  // namespace engine
