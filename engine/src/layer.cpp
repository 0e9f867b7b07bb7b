#include "engine/layer.h"

#include "engine/director.h"

namespace engine {

Layer* Layer::create() {
    return createAndInit(new Layer());
}

bool Layer::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    setContentSize(Director::instance().getWinSize());
    return true;
}

// A plain layer ignores touches; screens override what they need.
void Layer::onTouchesBegan(const TouchSet&) {}
void Layer::onTouchesMoved(const TouchSet&) {}
void Layer::onTouchesEnded(const TouchSet&) {}
void Layer::onTouchesCancelled(const TouchSet&) {}

}  // namespace engine
