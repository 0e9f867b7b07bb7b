#pragma once

#include "engine/geometry.h"

namespace pitcrew {

constexpr int kLugNutCount = 5;
// The ring's reference point sits this far above the hub; nut 0 is on it.
constexpr float kLugRingRaise = 48;
constexpr engine::Vec2 kLugDisplacements[kLugNutCount] = {
    {0, 0}, {-46, -36}, {-27, -92}, {32, -90}, {47, -35},
};

// Where nut `index` sits on the wheel whose hub is at `hub`.
inline engine::Vec2 lugNutPosition(const engine::Vec2& hub, int index) {
    return engine::Vec2(hub.x, hub.y + kLugRingRaise) + kLugDisplacements[index];
}

}  // namespace pitcrew
