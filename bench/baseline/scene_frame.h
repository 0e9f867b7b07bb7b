#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace baseline {

// A frame as a program with no engine knows it: which picture file (or which text) goes
// where on the screen, turned and tinted how. Nothing here refers to the engine's textures,
// quads or batches.
struct Placement {
    // A picture: a rectangle of a PNG file. Text: a string in a system font.
    std::string file;           // the picture's file, or the font's family name ("Arial")
    std::string text;           // non-empty for text
    int points = 0;             // the font's size, for text
    SDL_Rect source{};          // pixels of the file, as stored
    bool storedTurned = false;  // stored a quarter turn clockwise in its file (sprite sheets)
    SDL_FRect dest{};           // screen pixels of the upright picture, before `angle`
    double angle = 0;           // degrees, clockwise about the centre of `dest`
    bool flipX = false, flipY = false;
    SDL_Color tint{255, 255, 255, 255};  // colour and opacity
};

struct SceneFrame {
    int width = 0, height = 0;          // the screen, pixels
    std::vector<Placement> placements;  // in drawing order, back to front
};

}  // namespace baseline
