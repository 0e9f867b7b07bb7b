#pragma once

#include <string>

namespace engine {

// Draws the running scene off-screen with SDL's software renderer into a `width` x `height`
// RGBA picture (the design size when either is 0) and writes it as a PNG. Needs no display.
// False, with one log line naming the file and the reason, when the picture cannot be made
// or written.
bool saveSceneShot(const std::string& pngPath, int width = 0, int height = 0);

}  // namespace engine
