/*
 * Scales a node's width and height separately so that it fills the window.
 */
#include "layout/window_fit.h"

#include "engine/director.h"
#include "engine/node.h"

namespace pitcrew {

void fitToWindow(engine::Node* node) {
    const engine::Size win = engine::Director::instance().getWinSize();
    const engine::Size& size = node->getContentSize();
    // Skips the divisions when a side is zero, leaving the scale alone.
    if (size.width > 0 && size.height > 0) {
        node->setScaleX(win.width / size.width);
        node->setScaleY(win.height / size.height);
    }
    node->setPosition(win.width / 2, win.height / 2);
}

}  // namespace pitcrew
