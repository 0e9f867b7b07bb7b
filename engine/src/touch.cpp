#include "engine/touch.h"

#include "engine/director.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& viewPoint) {
    auto* touch = new Touch(id, viewPoint);
    touch->autorelease();
    return touch;
}

Vec2 Touch::getLocation() const {
    return Director::instance().convertToGL(point_);
}

Vec2 Touch::getPreviousLocation() const {
    return Director::instance().convertToGL(previous_);
}

}  // namespace engine
