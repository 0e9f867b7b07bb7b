/*
 * Turns image names into sprites, trying the loaded sprite sheets before a picture file.
 */
#include "layout/image_lookup.h"

#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"

namespace VQEngine {

std::string fileNameOf(const std::string& imageName) {
    const std::size_t slash = imageName.find_last_of('\\');
    // Adding 1 skips the backslash itself: "menu\im.png" gives "im.png", and a name ending in a
    // backslash gives an empty string.
    return slash == std::string::npos ? imageName : imageName.substr(slash + 1);
}

engine::Sprite* createSpriteByName(const std::string& name) {
    engine::trace("spriteFrameby: %s", name.c_str());
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().spriteFrameByName(name)) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
        if (sprite) sprite->setPictureName(name);
        return sprite;
    }
    return engine::Sprite::create(name);
}

}  // namespace VQEngine
