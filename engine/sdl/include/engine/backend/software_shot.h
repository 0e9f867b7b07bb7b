#pragma once

#include <string>

namespace engine {

// Draws the running scene off-screen with SDL's software renderer into a `width` x `height`
// RGBA picture and writes it as a PNG. Needs no display. False, with one log line naming
// the file and the reason, when the picture cannot be made or written.
bool saveSceneShot(const std::string& pngPath, int width = 960, int height = 640);

}  // namespace engine
