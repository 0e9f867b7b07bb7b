#pragma once

namespace engine {
class Node;
}  // namespace engine

namespace pitcrew {

// Stretches `node` over the whole window, whatever its aspect, and centres it there: how
// every full-screen picture is shown. A node with no size is only centred.
void fitToWindow(engine::Node* node);

}  // namespace pitcrew
