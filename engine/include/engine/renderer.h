#pragma once

#include <cstdint>

#include "engine/geometry.h"

namespace engine {

class Texture;

// One corner of a quad: position in design units (y up) and texture coordinates (0..1,
// v down the picture).
struct Vertex {
    float x, y;
    float u, v;
};

// A textured quad. Corners in the order bottom-left, bottom-right, top-left, top-right.
// `color` multiplies the texture (straight alpha).
struct Quad {
    const Texture* texture;
    Vertex corners[4];
    Color4B color;
};

// Where the design area lands in the view: the show-all fit.
struct Viewport {
    Size viewSize;    // pixels
    Rect designArea;  // pixels, origin top-left of the view
    float scale = 1;  // view pixels per design unit
    Size designSize;  // design units
};

// Something that draws the quads the tree walk emits. Backends batch consecutive quads of
// the same texture into one draw call.
class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void beginFrame(const Viewport& viewport) = 0;
    virtual void drawQuad(const Quad& quad) = 0;
    virtual void endFrame() = 0;
    // The device lost its textures: forget every uploaded copy.
    virtual void invalidateTextures() {}
    // A picture a screen soon to come draws, its pixels at hand: a backend that keeps device
    // copies may make its copy now, between frames, so the frame that first draws the picture
    // does not. True when it made one.
    virtual bool prepareTexture(const Texture&) { return false; }
};

}  // namespace engine
