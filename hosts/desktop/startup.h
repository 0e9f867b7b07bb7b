#pragma once

#include "options.h"

namespace desktop {

// Opens the settings store the command line names (else its default place).
void openSettings(const Options& options);

// The drawing surface exists (or was rebuilt) at `width` x `height` pixels: starts the game,
// or the test scene, the first time and brings textures back afterwards.
void surfaceStarted(const Options& options, int width, int height);

}  // namespace desktop
