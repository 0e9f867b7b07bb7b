/*
 * Checks two geometry helpers of QRN_SharedClass: a strict distance test between two points and
 * the on-screen rectangle of a sprite. Both get their input as arguments, so these tests need no
 * running shell.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "state/shared_class.h"

namespace {

struct DistanceCase {
    engine::Vec2 a, b;
    float d;
    bool near;
};

TEST(IsDistanceBetweenPoint, StrictlyInsideTheRadius) {
    // The points (0,0) and (3,4) are exactly 5 apart. The results match a comparison of squares:
    // 25 is less than 36 for d = -6, but not less than 25 for d = 5 or -5.
    const DistanceCase cases[] = {
        {{0, 0}, {3, 4}, 5, false},      // exactly d apart
        {{0, 0}, {3, 4}, 5.001f, true},  // just inside
        {{10, 10}, {10, 10}, 0.01f, true},
        {{10, 10}, {10, 10}, 0, false},  // nothing is nearer than zero
        {{0, 0}, {3, 4}, -6, true},      // the sign of d does not matter
        {{0, 0}, {3, 4}, -5, false},
        {{-100, 50}, {100, 50}, 150, false},
    };
    const QRN_SharedClass* shared = QRN_SharedClass::sharedInstance();
    for (const DistanceCase& c : cases) {
        EXPECT_EQ(shared->isDistanceBetweenPoint(c.a, c.b, c.d), c.near)
            << "(" << c.a.x << "," << c.a.y << ") (" << c.b.x << "," << c.b.y << ") d=" << c.d;
    }
}

TEST(GetRect, CentredOnThePositionWhateverTheAnchor) {
    engine::RefPtr<engine::Sprite> sprite = engine::Sprite::create();
    sprite->setContentSize(engine::Size(100, 40));
    sprite->setPosition(200, 100);
    sprite->setScaleX(2);
    sprite->setScaleY(0.5f);
    // The size 100 by 40 scaled by 2 and 0.5 gives 200 by 20, and centring that on (200, 100) puts
    // its corner at (100, 90).
    const engine::Rect expected(100, 90, 200, 20);

    const QRN_SharedClass* shared = QRN_SharedClass::sharedInstance();
    EXPECT_EQ(shared->getRect(sprite), expected);
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    EXPECT_EQ(shared->getRect(sprite), expected);
}

}  // namespace
