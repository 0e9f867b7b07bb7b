#include "asset_check.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/label.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "required_assets.h"

namespace desktop {

namespace {
constexpr const char* kManifest = "manifest.txt";

bool isKnownKind(const std::string& kind) {
    for (const char* known : {"image", "page", "fontpage", "sheet", "font", "effect", "music"})
        if (kind == known) return true;
    return false;
}

// (kind, file) of every file the game needs, then of every other file the folder's manifest
// lists (lines "<kind> <file>"). A missing, empty or damaged manifest lists nothing more; it
// can never take a file off the game's own list.
std::vector<AssetEntry> manifestEntries(const std::string& assetDir) {
    std::vector<AssetEntry> entries = requiredAssets();
    std::ifstream manifest(std::filesystem::path(assetDir) / kManifest);
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream words(line);
        std::string kind, file;
        if (!(words >> kind >> file) || !isKnownKind(kind)) continue;
        const bool known = std::any_of(entries.begin(), entries.end(),
                                       [&file](const AssetEntry& e) { return e.second == file; });
        if (!known) entries.emplace_back(kind, file);
    }
    return entries;
}

bool isPicture(const std::string& kind) {
    return kind == "image" || kind == "page" || kind == "fontpage";
}

// The pictures are decoded a few at a time ahead of their check, within this many bytes of
// pixels, and each is let go once checked: holding every one at once would take 3.6 GB for
// 54 pictures of 4096 x 4096.
constexpr std::size_t kCheckWindowBytes = std::size_t(256) << 20;
// All the pictures of one start together, as their headers declare them: a set larger than
// this is refused before any is decoded.
constexpr std::size_t kStartBudgetBytes = std::size_t(1) << 30;

std::size_t declaredBytes(const std::string& assetDir, const std::string& file) {
    int width = 0, height = 0;
    const std::string path = (std::filesystem::path(assetDir) / file).string();
    if (!engine::Texture::sizeFromHeader(path, &width, &height)) return 0;
    return std::size_t(width) * std::size_t(height) * 4;
}

// Starts decoding pictures on the worker threads ahead of the one being checked, as far as
// the window allows (the one being checked always); what is wrong with one is said when
// its entry is checked.
class PictureWindow {
  public:
    PictureWindow(const std::string& assetDir, const std::vector<AssetEntry>& entries) {
        for (const auto& [kind, file] : entries)
            if (isPicture(kind)) pictures_.push_back({file, declaredBytes(assetDir, file)});
    }
    std::size_t totalBytes() const {
        std::size_t total = 0;
        for (const Picture& p : pictures_) total += p.bytes;
        return total;
    }
    // The largest picture and its bytes, for the message of a set past the budget.
    std::pair<std::string, std::size_t> largest() const {
        std::pair<std::string, std::size_t> most{"", 0};
        for (const Picture& p : pictures_)
            if (p.bytes > most.second) most = {p.file, p.bytes};
        return most;
    }
    // Before checking the next picture in order.
    void fillAhead() {
        std::vector<std::string> names;
        while (next_ < pictures_.size() &&
               (next_ == checked_ || held_ + pictures_[next_].bytes <= kCheckWindowBytes)) {
            names.push_back(pictures_[next_].file);
            held_ += pictures_[next_++].bytes;
        }
        engine::LogSink previous = engine::setLogSink([](const std::string&) {});
        engine::TextureCache::instance().preload(names);
        engine::setLogSink(std::move(previous));
    }
    // After checking it: its pixels go.
    void letGo() {
        if (checked_ >= pictures_.size()) return;
        engine::TextureCache::instance().removeTextureForKey(pictures_[checked_].file);
        engine::AutoreleasePool::instance().drain();
        held_ -= pictures_[checked_++].bytes;
    }

  private:
    struct Picture {
        std::string file;
        std::size_t bytes;
    };
    std::vector<Picture> pictures_;
    std::size_t next_ = 0, checked_ = 0, held_ = 0;
};

// Loads one file the way the game will; the lines the engine logs meanwhile say what is
// wrong with it.
std::vector<std::string> problemsOf(const std::string& kind, const std::string& file) {
    std::vector<std::string> problems;
    engine::LogSink previous =
        engine::setLogSink([&problems](const std::string& line) { problems.push_back(line); });
    if (isPicture(kind)) {
        // The whole picture is decoded, so damaged data is found now, not when first drawn.
        if (engine::Texture* texture = engine::TextureCache::instance().addImage(file))
            texture->waitForPixels();
    } else if (kind == "sheet") {
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(file);
    } else if (kind == "font") {
        engine::RefPtr<engine::LabelBMFont> label = engine::LabelBMFont::create("", file);
    }
    engine::setLogSink(std::move(previous));
    return problems;
}

}  // namespace

std::vector<std::string> missingAssets(const std::string& assetDir) {
    namespace fs = std::filesystem;
    const auto entries = manifestEntries(assetDir);
    std::vector<std::string> missing;
    for (const auto& entry : entries) {
        std::error_code ec;
        if (!fs::is_regular_file(fs::path(assetDir) / entry.second, ec))
            missing.push_back(entry.second);
    }
    return missing;
}

std::vector<std::string> damagedAssets(const std::string& assetDir) {
    std::vector<std::string> damaged;
    const auto entries = manifestEntries(assetDir);
    PictureWindow window(assetDir, entries);
    if (window.totalBytes() > kStartBudgetBytes) {
        const auto [file, bytes] = window.largest();
        damaged.push_back("the pictures would take " + std::to_string(window.totalBytes() >> 20) +
                          " MiB decoded (the largest, " + file + ", " +
                          std::to_string(bytes >> 20) + " MiB), more than the " +
                          std::to_string(kStartBudgetBytes >> 20) +
                          " MiB the game allows its pictures; nothing was decoded");
        return damaged;
    }
    for (const auto& [kind, file] : entries) {
        if (isPicture(kind)) window.fillAhead();
        // A sheet or font whose page is damaged repeats the page's own line: said once.
        std::string problems;
        for (const std::string& line : problemsOf(kind, file)) {
            if (std::find(damaged.begin(), damaged.end(), line) != damaged.end()) continue;
            problems += (problems.empty() ? "" : "; ") + line;
        }
        if (!problems.empty()) damaged.push_back(problems);
        if (isPicture(kind)) window.letGo();
    }
    // The game starts from empty caches, as every scene change leaves them.
    engine::SpriteFrameCache::instance().removeSpriteFrames();
    engine::LabelBMFont::purgeCachedFonts();
    engine::AutoreleasePool::instance().drain();
    engine::TextureCache::instance().removeAllTextures();
    return damaged;
}

std::string assetFingerprint(const std::string& assetDir) {
    namespace fs = std::filesystem;
    std::ostringstream out;
    for (const auto& entry : manifestEntries(assetDir)) {
        const fs::path path = fs::path(assetDir) / entry.second;
        std::error_code ec;
        const auto size = fs::file_size(path, ec);
        const auto stamp = fs::last_write_time(path, ec).time_since_epoch().count();
        if (ec) return "";
        out << entry.second << ' ' << size << ' ' << stamp << '\n';
    }
    return out.str();
}

namespace {
// Decoding every picture takes a quarter of a second; once a set of files has been found
// sound, an identical set (same names, sizes and times) is not decoded again.
constexpr const char* kVerifiedStamp = ".verified";

bool alreadyVerified(const std::string& assetDir, const std::string& fingerprint) {
    std::ifstream in(std::filesystem::path(assetDir) / kVerifiedStamp);
    std::stringstream stored;
    stored << in.rdbuf();
    return in && !fingerprint.empty() && stored.str() == fingerprint;
}

void rememberVerified(const std::string& assetDir, const std::string& fingerprint) {
    // A read-only asset folder simply gets checked in full every time.
    std::ofstream(std::filesystem::path(assetDir) / kVerifiedStamp) << fingerprint;
}
}  // namespace

bool checkAssets(const std::string& assetDir, const std::string& buildDir) {
    const std::vector<std::string> missing = missingAssets(assetDir);
    const std::string fingerprint = missing.empty() ? assetFingerprint(assetDir) : "";
    if (missing.empty() && alreadyVerified(assetDir, fingerprint)) return true;
    const std::vector<std::string> damaged =
        missing.empty() ? damagedAssets(assetDir) : std::vector<std::string>();
    if (missing.empty() && damaged.empty()) {
        rememberVerified(assetDir, fingerprint);
        return true;
    }
    if (!missing.empty()) {
        std::fprintf(stderr, "pitcrew: missing in %s:\n", assetDir.c_str());
        for (const std::string& name : missing) std::fprintf(stderr, "  %s\n", name.c_str());
    } else {
        std::fprintf(stderr, "pitcrew: damaged assets in %s:\n", assetDir.c_str());
        for (const std::string& problem : damaged) std::fprintf(stderr, "  %s\n", problem.c_str());
    }
    std::fprintf(stderr,
                 "run the build (cmake --build %s) to generate the assets, or pass --assets DIR\n",
                 buildDir.c_str());
    return false;
}

}  // namespace desktop
