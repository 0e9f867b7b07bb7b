/*
 * Opens a face once for each family and size and hands the same one to later requests, so callers
 * share it and must not close it. One lock covers the finder, the table of open faces and the
 * opening itself.
 */
#include "system_font.h"

#include <map>
#include <mutex>
#include <utility>

namespace engine {

namespace {
std::mutex g_mutex;
FontFileFinder* g_finder = new FontFileFinder;  // never destroyed, as the faces it found
}  // namespace

void setFontFileFinder(FontFileFinder finder) {
    std::lock_guard<std::mutex> lock(g_mutex);
    *g_finder = std::move(finder);
}

TTF_Font* systemFont(const std::string& family, int pointSize, std::string* error) {
    static auto* open = new std::map<std::pair<std::string, int>, TTF_Font*>;
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto key = std::make_pair(family, pointSize);
    if (auto it = open->find(key); it != open->end()) return it->second;

    if (!TTF_WasInit() && TTF_Init() != 0) {
        *error = std::string("the font library did not start: ") + TTF_GetError();
        return nullptr;
    }
    std::string file;
    if (!*g_finder) {
        *error = "no font file finder is installed (installSdlResourceHooks)";
        return nullptr;
    }
    // Called with the lock held, so a finder must not call back into systemFont or
    // setFontFileFinder. Failures are not stored: the next request tries again.
    if (!(*g_finder)(family, &file, error)) return nullptr;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pointSize);
    if (!font) {
        *error = "cannot open " + file + ": " + TTF_GetError();
        return nullptr;
    }
    (*open)[key] = font;
    return font;
}

}  // namespace engine
