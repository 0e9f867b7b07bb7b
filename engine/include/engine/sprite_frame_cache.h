#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/sprite_frame.h"

namespace engine {

// Named frames read from property-list sprite sheets (a `frames` dictionary of `frame`,
// `offset`, `rotated`, `sourceSize`, `sourceColorRect`, and `metadata/textureFileName`).
class SpriteFrameCache {
  public:
    static SpriteFrameCache& instance();

    // Reads the sheet and its page (through the texture cache). Returns false, with one log
    // line naming the file and what is wrong, when the sheet is unreadable, names a missing
    // page, or has frames outside its page; valid frames of a partly bad sheet are kept.
    bool addSpriteFramesWithFile(const std::string& plistName);
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrames();
    void removeUnusedSpriteFrames();
    // For a screen that closes: undoes one addSpriteFramesWithFile of `plistName`. When no
    // other read of it is left, its frames go (a frame another sheet has since put under the
    // same name stays) and so does the texture cache's hold on its page, so the page is freed
    // once no sprite shows it any more.
    void removeSpriteFramesFromFile(const std::string& plistName);
    std::size_t size() const { return frames_.size(); }

  private:
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    // What each sheet put in, to take exactly that out again.
    struct SheetUse {
        int reads = 0;
        std::string page;
        std::vector<std::pair<std::string, const SpriteFrame*>> frames;
    };
    std::map<std::string, SheetUse> bySheet_;
};

}  // namespace engine
