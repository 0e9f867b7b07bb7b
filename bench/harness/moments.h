#pragma once

namespace bench {

// Plays (with the bot) up to a moment of the tour. Each is false when the moment did not come
// within a generous number of frames, which means the bot got stuck.
namespace moments {

// The main menu is running.
bool mainMenu();
// The loading screen is running.
bool loadingScreen();
// The first frame of a stop's scene: the stop being played now is left first, if any.
bool nextStopScene();
// The first side of the next stop with every object out and the first fuel fill flowing.
bool nextStopFuelFlowing();
// The second side has begun (the frame after the flip).
bool secondSide();
// The results overlay is up.
bool results();

}  // namespace moments
}  // namespace bench
