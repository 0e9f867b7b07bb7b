#pragma once

namespace desktop {

// A small scene that exercises the engine without the game: a backdrop that shows where
// the design area ends, a sprite, a bitmap-font label, a system-font label and a button
// that changes a label when tapped. The first call runs it; later calls (the surface was
// rebuilt) bring the textures back.
void startTestScene(int width, int height);

}  // namespace desktop
