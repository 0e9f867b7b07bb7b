#pragma once

#include <array>

#include "engine/geometry.h"
#include "engine/ref.h"
#include "engine/texture.h"

namespace pitcrew::test {

// The running scene drawn off-screen (SDL's software renderer), read back pixel by pixel.
class SceneShot {
  public:
    SceneShot();
    bool ok() const { return picture_ != nullptr; }
    // The colour at a design point (y up) as RGB; {-1, -1, -1} off the picture.
    std::array<int, 3> at(const engine::Vec2& p) const;

  private:
    engine::RefPtr<engine::Texture> picture_;
};

// WCAG's relative luminance of an sRGB colour, and the contrast ratio of two of them.
double relativeLuminance(const std::array<int, 3>& rgb);
double contrastRatio(const std::array<int, 3>& a, const std::array<int, 3>& b);

}  // namespace pitcrew::test
