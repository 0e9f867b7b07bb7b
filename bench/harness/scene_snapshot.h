#pragma once

#include "baseline/scene_frame.h"

namespace bench {

// What the running scene shows now, as placements a program without the engine can draw:
// each node's picture by its file and rectangle (text by its font, size and string), where
// its corners land on a screen of the director's view size, turned, mirrored and tinted as
// the node is. `unnamed` counts pictures that have no file (generated in memory), which no
// other program could load.
baseline::SceneFrame snapshotScene(int* unnamed = nullptr);

}  // namespace bench
