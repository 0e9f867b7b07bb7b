#pragma once

#include <SDL.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// Where a picture is not fully opaque, row by row, so a region of it known to be opaque can be
// copied to the screen without blending (a plain copy is several times cheaper in software).
class OpacityMap {
  public:
    OpacityMap() = default;
    // `rgba`: straight RGBA rows of `width` pixels; empty leaves every region translucent.
    OpacityMap(const std::vector<std::uint8_t>& rgba, int width, int height);
    bool opaque(const SDL_Rect& region) const;
    // A large rectangle of `region` with no translucent pixel (empty when there is none):
    // copied without blending, it leaves only the picture's edges to blend.
    SDL_Rect opaqueCore(const SDL_Rect& region) const;

  private:
    // Per row the first and last x whose alpha is below 255; first > last: none.
    std::vector<std::pair<int, int>> translucent_;
    // Per row the longest run of opaque pixels, [begin, end).
    std::vector<std::pair<int, int>> longestOpaque_;
};

// A region of a page as it stands on the screen: made upright when stored turned a quarter
// clockwise, mirrored, then turned `quarterTurns` quarters clockwise. Straight RGBA.
std::vector<std::uint8_t> shownPixels(const std::vector<std::uint8_t>& page, int pageWidth,
                                      const SDL_Rect& region, bool storedTurned, bool flipX,
                                      bool flipY, int quarterTurns, int* width, int* height);

// Mirrors a picture of `width` × `height` straight RGBA pixels where it stands.
void mirrorInPlace(std::vector<std::uint8_t>& rgba, int width, int height, bool flipX, bool flipY);

// A shape of a whole picture: mirrored, then turned `quarterTurns` quarters clockwise.
struct PictureShape {
    bool flipX = false, flipY = false;
    int quarterTurns = 0;
};
// The shape that takes a picture shown as `shape` back to the picture as it is stored.
PictureShape inverseShape(const PictureShape& shape);

}  // namespace engine
