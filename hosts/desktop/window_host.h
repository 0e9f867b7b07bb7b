#pragma once

#include "options.h"

namespace desktop {

// Exit code when there is no display to open a window on.
constexpr int kNoDisplay = 1;

// The game in a desktop window until it ends or the window is closed. Returns the process
// exit code.
int runWindow(const Options& options);

}  // namespace desktop
