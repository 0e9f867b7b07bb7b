#pragma once

#include <vector>

#include "engine/node.h"

namespace engine {

class Touch;
using TouchSet = std::vector<Touch*>;

// A full-screen node (content size = design size, anchor (0,0)) that can receive touches.
// While its touch input is on and it is in the running scene, it gets every touch that no
// menu claimed, as sets: each call carries the touches of one host event.
class Layer : public Node {
  public:
    static Layer* create();

    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }

    virtual void onTouchesBegan(const TouchSet& touches);
    virtual void onTouchesMoved(const TouchSet& touches);
    virtual void onTouchesEnded(const TouchSet& touches);
    // A touch the system took away (focus lost, window closed). Default: nothing.
    virtual void onTouchesCancelled(const TouchSet& touches);

  protected:
    bool init() override;

  private:
    bool touchEnabled_ = false;
};

}  // namespace engine
