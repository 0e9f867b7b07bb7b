// Writes every picture, sprite sheet, font and sound the game loads into one folder, plus
// manifest.txt listing them, so a fresh checkout builds and runs without binary assets.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "art_page.h"
#include "bitmap_font.h"
#include "manifest.h"
#include "output_log.h"
#include "picture.h"
#include "sound_writers.h"
#include "sprite_sheet.h"
#include "text.h"

namespace {

using namespace assetgen;

bool writeImages(const AssetManifest& manifest, const std::string& dir, OutputLog& log) {
    for (const Picture& picture : manifest.images) {
        cairo_surface_t* surface = renderPicture(picture);
        bool ok = writePng(surface, dir + "/" + picture.name);
        cairo_surface_destroy(surface);
        if (!ok) return false;
        log.add(FileKind::Image, picture.name);
    }
    return true;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool writeSounds(const AssetManifest& manifest, const std::string& dir, OutputLog& log) {
    for (const SoundAsset& sound : manifest.sounds) {
        Samples samples = sound.synthesise();
        std::string path = dir + "/" + sound.fileName;
        bool ok =
            endsWith(sound.fileName, ".mp3") ? writeMp3(path, samples) : writeWav(path, samples);
        if (!ok) return false;
        log.add(sound.kind, sound.fileName);
    }
    return true;
}

// Capitals this tall read at arm's length on a 6-inch phone held sideways, where a design
// unit is about a tenth of a millimetre.
constexpr double kSmallestCapitals = 20;

bool textsReadable() {
    bool ok = true;
    for (const DrawnText& t : drawnTexts()) {
        if (t.capHeight + 0.05 >= kSmallestCapitals) continue;
        std::fprintf(stderr, "assetgen: %s: \"%s\" has capitals %.1f units tall (at least %.0f)\n",
                     t.picture.c_str(), t.text.c_str(), t.capHeight, kSmallestCapitals);
        ok = false;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // `--page-art DIR` writes the web page's own pictures instead of the game's assets.
    const bool pageArt = argc == 3 && std::string(argv[1]) == "--page-art";
    if (argc != 2 && !pageArt) {
        std::fprintf(stderr, "usage: %s [--page-art] OUTPUT_DIR\n",
                     argc > 0 ? argv[0] : "assetgen");
        return 2;
    }
    const std::string dir = argv[argc - 1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "assetgen: cannot create %s: %s\n", dir.c_str(),
                     error.message().c_str());
        return 1;
    }
    if (pageArt) return writePageArt(dir) ? 0 : 1;
    auto start = std::chrono::steady_clock::now();
    const AssetManifest& manifest = assetManifest();
    OutputLog log;
    bool ok = writeImages(manifest, dir, log);
    for (const SheetContent& sheet : manifest.sheets) ok = ok && writeSpriteSheet(sheet, dir, log);
    ok = ok && writeBitmapFont(manifest.font, dir, log);
    ok = ok && textsReadable();
    ok = ok && writeSounds(manifest, dir, log);
    // The manifest goes last: its presence tells the build that everything else is there.
    ok = ok && log.writeManifest(dir + "/manifest.txt");
    if (!ok) return 1;
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %zu files written to %s in %.2f s\n", log.size(), dir.c_str(), seconds);
    return 0;
}
