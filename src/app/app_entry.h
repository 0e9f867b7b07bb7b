#pragma once

#include <string>
#include <vector>

namespace pitcrew {
// The folder under the user's data directory that holds the settings file.
constexpr char kAppName[] = "pitcrew";
// The desktop window's title.
constexpr char kWindowTitle[] = "Pit Crew";

// The renderer start path shared by the Java entry and the desktop host, called each time
// the drawing surface is created with its size in pixels. The first call sets the frame
// size, creates the GameApplication and runs it (which shows the splash); later calls only
// bring textures back and post "event_come_to_foreground".
void rendererStarted(int width, int height);
// The pictures the game's first frame shows, for a host to start decoding while it opens
// its window.
std::vector<std::string> firstFramePictures();
// Whether the application object exists yet.
bool applicationStarted();
}  // namespace pitcrew
