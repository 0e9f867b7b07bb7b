#pragma once

#include <string>

namespace desktop {

// Lets the bot play `stops` complete normal stops from the main menu through the touch path,
// pressing Retry between them, and prints each stop's seven times as one line. With `shot`
// set, the last results screen is saved there. Returns the process exit code: 0 when every
// stop finished, 4 when the bot got stuck.
int runAutoplay(int stops, const std::string& shot, const std::string& drill = "");

}  // namespace desktop
