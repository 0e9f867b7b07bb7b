/*
 * Builds a frame that names a region of a texture with its turn, offset and untrimmed size. It is
 * returned autoreleased, so a caller that keeps it must hold a reference.
 */
#include "engine/sprite_frame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    SpriteFrame* frame = new SpriteFrame;
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    // An untrimmed frame is as large as its rectangle.
    const bool noOriginal = originalSize.width <= 0 || originalSize.height <= 0;
    frame->originalSize_ = noOriginal ? rect.size : originalSize;
    frame->autorelease();
    return frame;
}

}  // namespace engine
