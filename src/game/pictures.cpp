/*
 * Creates sprites from image files or sprite sheet frames and swaps the pictures of existing ones.
 * For a missing picture the create functions return a blank sprite that carries the requested
 * name, while the show functions leave the sprite as it was. A successful swap also updates the
 * picture name, which the state report reads.
 */
#include "game/pictures.h"

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

namespace pitcrew {
namespace {
engine::Sprite* blankStandIn(const std::string& name) {
    engine::log("picture %s is missing; regenerate the assets. Going on without it.", name.c_str());
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setPictureName(name);
    return sprite;
}
}  // namespace

engine::Sprite* spriteFromFile(const std::string& file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    return sprite ? sprite : blankStandIn(file);
}

engine::Sprite* spriteFromFrame(const std::string& frame) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return blankStandIn(frame);
    sprite->setPictureName(frame);
    return sprite;
}

void showImageFile(engine::Sprite* sprite, const std::string& file) {
    // Showing again what the sprite shows already would read the file a second time.
    const engine::Texture* shown = sprite->getTexture();
    // The path alone does not settle it: the sprite could show just a part of that texture, so its
    // rectangle must cover the whole image too.
    if (shown && shown->sourcePath() == engine::FileUtils::instance().fullPath(file) &&
        sprite->getTextureRect() ==
            engine::Rect(0, 0, float(shown->pixelsWide()), float(shown->pixelsHigh())))
        return;
    engine::TextureCache& cache = engine::TextureCache::instance();
    engine::Texture* texture = cache.addImage(file);
    if (!texture) return;
    const engine::Size size = texture->contentSize();
    sprite->setTexture(texture, engine::Rect(0, 0, size.width, size.height));
    sprite->setPictureName(file);
    // Has to follow setTexture: until the sprite holds the texture, the cache may be its sole
    // owner.
    cache.removeTextureForKey(file);
}

void showFrame(engine::Sprite* sprite, const std::string& frame) {
    engine::SpriteFrame* f = engine::SpriteFrameCache::instance().spriteFrameByName(frame);
    if (!f) {
        engine::log("sprite frame %s is missing; regenerate the assets.", frame.c_str());
        return;
    }
    sprite->setSpriteFrame(f);
    sprite->setPictureName(frame);
}

}  // namespace pitcrew
