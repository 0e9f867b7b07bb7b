#pragma once

#include "options.h"

namespace desktop {

// The game without a window: a 960 x 640 view that draws nothing, recorded sound, exactly
// 1/60 s a frame, driven by a script, a frame count, the bot, or left to run until it ends.
// Returns the process exit code.
int runHeadless(const Options& options);

}  // namespace desktop
