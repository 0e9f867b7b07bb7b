// Sprite-sheet descriptions (property-list XML): the reader, then the frame cache that cuts
// frames out of a real page.
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "engine/file_utils.h"
#include "engine/ref.h"
#include "engine/sprite_frame_cache.h"
#include "engine/sprite_sheet.h"
#include "engine/texture_cache.h"
#include "fuzz_support.h"
#include "targets.h"

namespace pitcrew::fuzz {
namespace {

constexpr const char* kSheet = "fuzz.plist";
// Sheets in the corpus name this page; it is a real page of the game.
constexpr const char* kPage = "page.png";

void prepare() {
    static const bool ready = [] {
        quietLog();
        const std::string page = scratchDir() + "/" + kPage;
        std::filesystem::remove(page);
        std::filesystem::create_symlink(assetDir() + "/SP1.png", page);
        return true;
    }();
    (void)ready;
    engine::FileUtils::instance().setAssetRoot(scratchDir());
    // Held here so that it stays decoded between runs.
    static const engine::RefPtr<engine::Texture> page =
        engine::TextureCache::instance().addImage(kPage);
}

bool finite(const engine::Size& s) {
    return std::isfinite(s.width) && std::isfinite(s.height);
}

}  // namespace

void spriteSheet(const std::uint8_t* data, std::size_t size) {
    prepare();
    const std::string path = writeScratch(kSheet, data, size);

    engine::SheetDescription sheet;
    std::string error;
    if (engine::readSpriteSheet(path, &sheet, &error)) {
        require(!sheet.pageFile.empty(), "a sheet that reads names its page");
        for (const engine::SheetFrame& f : sheet.frames) {
            require(f.rect.size.width >= 0 && f.rect.size.height >= 0,
                    "a frame that reads has a size of at least zero");
        }
    } else {
        require(!error.empty(), "a sheet that does not read says why");
    }

    auto& cache = engine::SpriteFrameCache::instance();
    cache.addSpriteFramesWithFile(kSheet);
    for (const engine::SheetFrame& f : sheet.frames) {
        const engine::SpriteFrame* frame = cache.spriteFrameByName(f.name);
        if (!frame) continue;
        const engine::Texture& page = *frame->getTexture();
        const engine::Rect& r = frame->getRect();
        const float across = frame->isRotated() ? r.size.height : r.size.width;
        const float down = frame->isRotated() ? r.size.width : r.size.height;
        require(r.minX() >= 0 && r.minY() >= 0 && r.minX() + across <= page.pixelsWide() &&
                    r.minY() + down <= page.pixelsHigh(),
                "a cached frame lies inside its page");
        require(finite(frame->getOriginalSize()) && frame->getOriginalSize().width >= 0 &&
                    frame->getOriginalSize().height >= 0,
                "a cached frame has a finite size of at least zero");
        require(std::isfinite(frame->getOffset().x) && std::isfinite(frame->getOffset().y),
                "a cached frame has a finite offset");
    }
    cache.removeSpriteFrames();
    engine::AutoreleasePool::instance().drain();  // as the director does after each frame
    // The real page stays decoded between runs; whatever else a sheet named goes.
    engine::TextureCache::instance().removeUnusedTextures();
}

}  // namespace pitcrew::fuzz
