#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace baseline {

// Frames as plain SDL data: nothing of the engine, so the drawer below is what a program
// with no engine at all would do to put the same pictures on the screen.
struct PlainTexture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha, rows top to bottom
};

// Triangles of one texture (index into the texture list; -1 for none), in pixels.
struct PlainBatch {
    int texture = -1;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

struct PlainFrame {
    std::vector<PlainBatch> batches;
    std::size_t quads = 0;
};

struct PlainRecording {
    std::vector<PlainTexture> textures;
    std::vector<PlainFrame> frames;
};

}  // namespace baseline
