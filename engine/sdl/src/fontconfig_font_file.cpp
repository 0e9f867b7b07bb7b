// Where the desktop's system fonts are: fontconfig knows.
#include <fontconfig/fontconfig.h>

#include "engine/backend/sdl_resources.h"

namespace engine {

// Returns true with only *file written, or false with only *error written.
bool fontconfigFontFile(const std::string& family, std::string* file, std::string* error) {
    // Runs once per process, so a failed start is remembered and every later call fails too.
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
    // FcFontMatch expects both substitutions done first. It picks the nearest font, so an
    // uninstalled family usually still yields another font's file.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* path = nullptr;
    const bool found =
        match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
    // path points into match's own memory, so it is copied before match is destroyed.
    if (found) *file = reinterpret_cast<const char*>(path);
    if (match) FcPatternDestroy(match);
    if (!found) *error = "no installed font matches";
    return found;
}

}  // namespace engine
