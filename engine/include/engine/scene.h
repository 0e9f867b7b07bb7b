#pragma once

#include "engine/node.h"

namespace engine {

// The root of a tree the director runs. Its content size is the design size; its anchor is
// (0,0) so children are placed in design units.
class Scene : public Node {
  public:
    static Scene* create();

  protected:
    bool init() override;
};

}  // namespace engine
