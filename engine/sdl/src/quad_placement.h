#pragma once

#include <SDL.h>

#include "engine/renderer.h"

namespace engine {

// A quad seen as a picture on the screen: which rectangle of its texture, where its upright
// box lands (view pixels, y down) and how it is turned and mirrored there. Mirroring comes
// first, then the turn, as SDL_RenderCopyEx does.
struct QuadPlacement {
    bool rectangle = false;     // false: skewed, only triangles can draw it
    SDL_Rect source{};          // texture pixels, as stored
    bool storedTurned = false;  // the picture is stored a quarter turn clockwise in the page
    SDL_FRect box{};            // the upright picture's box before the turn
    double angle = 0;           // degrees clockwise about the box's centre
    int quarterTurns = -1;      // 0-3 when `angle` is a whole number of quarter turns
    bool flipX = false, flipY = false;
};

// `corners` are the quad's corners in view pixels (bottom-left, bottom-right, top-left,
// top-right of the picture), with the quad's texture coordinates.
QuadPlacement placeQuad(const SDL_Vertex (&corners)[4], int textureWidth, int textureHeight);

// The rectangle of whole pixels a box covers (its edges rounded to the nearest pixel line).
SDL_Rect pixelRect(const SDL_FRect& box);

// The box a picture turned by whole quarters covers: its own box turned about its centre.
SDL_FRect turnedBox(const SDL_FRect& box, int quarterTurns);

}  // namespace engine
