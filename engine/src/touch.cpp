/*
 * Keeps a touch's points in view pixels or, for one made by createInDesign, in design coordinates,
 * and reports both kinds in design coordinates on the same grid. View points are converted when
 * asked for; design points are rounded when stored.
 */
#include "engine/touch.h"

#include <cmath>

#include "engine/director.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& viewPoint) {
    auto* touch = new Touch(id, viewPoint);
    touch->autorelease();
    return touch;
}

Touch* Touch::createInDesign(int id, const Vec2& designPoint) {
    Touch* touch = create(id, onDesignGrid(designPoint));
    touch->inDesign_ = true;
    return touch;
}

Vec2 Touch::onDesignGrid(const Vec2& p) {
    // With a grid of 0.5, for example, 3.3 gives round(6.6) * 0.5 = 3.5.
    return Vec2(std::round(p.x / kDesignGrid) * kDesignGrid,
                std::round(p.y / kDesignGrid) * kDesignGrid);
}

void Touch::moveToInDesign(const Vec2& designPoint) {
    moveTo(onDesignGrid(designPoint));
}

Vec2 Touch::getLocation() const {
    return inDesign_ ? point_ : onDesignGrid(Director::instance().convertToGL(point_));
}

Vec2 Touch::getPreviousLocation() const {
    return inDesign_ ? previous_ : onDesignGrid(Director::instance().convertToGL(previous_));
}

}  // namespace engine
