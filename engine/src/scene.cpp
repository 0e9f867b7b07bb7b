/*
 * Makes a node sized to the director's window and anchored at (0, 0), once Node::init has
 * succeeded.
 */
#include "engine/scene.h"

#include "engine/director.h"

namespace engine {

Scene* Scene::create() {
    return createAndInit(new Scene());
}

bool Scene::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    setContentSize(Director::instance().getWinSize());
    return true;
}

}  // namespace engine
