/*
 * Loads sprite sheets into a shared table that maps frame names to frames, and takes them out
 * again. Adding a sheet reads its description, finds and loads its page texture, then stores each
 * frame that fits the page. A record per sheet counts its reads and remembers which frames it put
 * in the table, so that removal takes out only those still in place. Lookups by name use the table
 * alone.
 */
#include "engine/sprite_frame_cache.h"

#include <iterator>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/sprite_sheet.h"
#include "engine/texture_cache.h"

namespace engine {

namespace {

// The page is named relative to the sheet's own folder.
std::string besideSheet(const std::string& sheetName, const std::string& pageFile) {
    if (!pageFile.empty() && pageFile.front() == '/') return pageFile;
    const std::size_t slash = sheetName.rfind('/');
    // The slash is kept with the folder: "ui/menu.plist" with page "menu.png" gives "ui/menu.png".
    return slash == std::string::npos ? pageFile : sheetName.substr(0, slash + 1) + pageFile;
}

// A rotated frame covers its height across and its width down the page.
bool insidePage(const SheetFrame& f, const Texture& page) {
    // A rotated frame 30 wide and 50 high at x 200 reaches 250 across, so it fits a page 256 wide;
    // touching the edge exactly is allowed.
    const float across = f.rotated ? f.rect.size.height : f.rect.size.width;
    const float down = f.rotated ? f.rect.size.width : f.rect.size.height;
    return f.rect.minX() >= 0 && f.rect.minY() >= 0 &&
           f.rect.minX() + across <= page.pixelsWide() && f.rect.minY() + down <= page.pixelsHigh();
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    // Never destroyed, like the texture cache its frames point into.
    static SpriteFrameCache* cache = new SpriteFrameCache;
    return *cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName) {
    const std::string path = FileUtils::instance().fullPath(plistName);
    SheetDescription sheet;
    std::string error;
    if (!readSpriteSheet(path, &sheet, &error)) {
        log("sprite sheet %s: %s; its frames are not available", path.c_str(), error.c_str());
        return false;
    }
    const std::string pageName = besideSheet(plistName, sheet.pageFile);
    if (!FileUtils::instance().exists(pageName)) {
        log("sprite sheet %s: its page %s is missing; its frames are not available", path.c_str(),
            FileUtils::instance().fullPath(pageName).c_str());
        return false;
    }
    // The texture cache logs why a page that is there cannot be decoded.
    Texture* page = TextureCache::instance().addImage(pageName);
    if (!page) {
        log("sprite sheet %s: its page %s cannot be loaded; its frames are not available",
            path.c_str(), pageName.c_str());
        return false;
    }

    std::vector<std::string> outside;
    SheetUse& use = bySheet_[plistName];
    // Counted only once the page has loaded, so the earlier failures leave no record to remove.
    ++use.reads;
    use.page = pageName;
    // A repeated read makes new frame objects, and the list must name those, because removal
    // compares pointers.
    use.frames.clear();
    for (const SheetFrame& f : sheet.frames) {
        if (!insidePage(f, *page)) {
            outside.push_back(f.name);
            continue;
        }
        SpriteFrame* frame = SpriteFrame::create(page, f.rect, f.rotated, f.offset, f.originalSize);
        // A name already in the table, even from another sheet, now leads to this frame.
        frames_[f.name] = frame;
        use.frames.emplace_back(f.name, frame);
    }
    // False can also mean a partial load: the good frames are already in the table and the read is
    // counted.
    if (sheet.badFrames.empty() && outside.empty()) return true;

    std::string problems;
    if (!sheet.badFrames.empty()) problems = "malformed frames skipped: " + joined(sheet.badFrames);
    if (!outside.empty()) {
        if (!problems.empty()) problems += "; ";
        problems += "frames outside the " + std::to_string(page->pixelsWide()) + "x" +
                    std::to_string(page->pixelsHigh()) + " page skipped: " + joined(outside);
    }
    log("sprite sheet %s: %s", path.c_str(), problems.c_str());
    return false;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // No sheet record is made here, and a null frame leaves an existing entry alone.
    if (frame) frames_[name] = frame;
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    bySheet_.clear();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistName) {
    auto sheet = bySheet_.find(plistName);
    // A sheet read twice needs two removals: the first brings the count from 2 to 1 and stops
    // here.
    if (sheet == bySheet_.end() || --sheet->second.reads > 0) return;
    const Texture* page = nullptr;
    for (const auto& [name, frame] : sheet->second.frames) {
        auto it = frames_.find(name);
        // Skips names that are gone or have since been given to another frame.
        if (it == frames_.end() || it->second.get() != frame) continue;
        page = it->second->getTexture();
        frames_.erase(it);
    }
    TextureCache& textures = TextureCache::instance();
    // With no frame removed, page is null and the texture stays cached; it also stays if the key
    // now holds a different texture.
    if (page && textures.textureForKey(sheet->second.page) == page)
        textures.removeTextureForKey(sheet->second.page);
    bySheet_.erase(sheet);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A count of one means that only this table still holds the frame.
    for (auto it = frames_.begin(); it != frames_.end();)
        it = it->second->referenceCount() == 1 ? frames_.erase(it) : std::next(it);
}

}  // namespace engine
