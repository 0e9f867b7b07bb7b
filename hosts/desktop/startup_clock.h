#pragma once

namespace desktop {

// Seconds on the system's monotonic clock, which every process reads alike: whoever started
// the game can tell from the log how long each part of its start took.
double monotonicSeconds();

// Moments of a window's start, on that clock (0 until reached).
struct StartupMoments {
    double mainEntered = 0;   // the program's own code began
    double displayOpen = 0;   // SDL's video is up on the display
    double rendererMade = 0;  // the window and its renderer exist
};
StartupMoments& startupMoments();

}  // namespace desktop
