#pragma once

namespace pitcrew {

// The tag of a screen's layer in its scene. The game scene and the multiplayer screen add
// theirs with it, and the multiplayer callback and the state report find them by it.
constexpr int kScreenTag = 1;

}  // namespace pitcrew
