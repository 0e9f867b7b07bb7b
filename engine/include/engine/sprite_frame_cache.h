#pragma once

#include <map>
#include <string>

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
    std::size_t size() const { return frames_.size(); }

  private:
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
};

}  // namespace engine
