#pragma once

namespace desktop {

// Plays `stops` complete normal stops through the touch path and prints each stop's times.
// Returns the process exit code.
int runAutoplay(int stops);

}  // namespace desktop
