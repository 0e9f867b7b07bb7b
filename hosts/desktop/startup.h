#pragma once

#include "options.h"

namespace desktop {

// Exit code of a settings path that holds something other than a settings file.
constexpr int kNotASettingsFile = 2;

// Opens the settings store the command line names (else its default place). False, with a
// line on standard error, when the path holds something that never was a settings file
// (a program, a user's text): the game must not start on it.
bool openSettings(const Options& options);

// The drawing surface exists (or was rebuilt) at `width` x `height` pixels: starts the game,
// or the test scene, the first time and brings textures back afterwards.
void surfaceStarted(const Options& options, int width, int height);

}  // namespace desktop
