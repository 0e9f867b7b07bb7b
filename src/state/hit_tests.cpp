/*
 * Computes the geometry behind hit tests: a distance check between two points and the rectangle a
 * sprite covers.
 */
#include "engine/sprite.h"
#include "state/shared_class.h"

bool QRN_SharedClass::isDistanceBetweenPoint(const engine::Vec2& a, const engine::Vec2& b,
                                             float d) const {
    return (a - b).lengthSquared() < d * d;
}

engine::Rect QRN_SharedClass::getRect(const engine::Sprite* sprite) const {
    const engine::Size& content = sprite->getContentSize();
    const float width = content.width * sprite->getScaleX();
    const float height = content.height * sprite->getScaleY();
    const engine::Vec2& p = sprite->getPosition();
    // A 100 by 40 sprite at scale 0.5 and position (200, 100) gives origin (175, 90) and size 50
    // by 20.
    return engine::Rect(p.x - width / 2, p.y - height / 2, width, height);
}
