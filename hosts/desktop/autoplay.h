#pragma once

#include <cstddef>
#include <string>

#include "autoplay_bot.h"

namespace desktop {

// Lets the bot play `stops` complete normal stops from the main menu through the touch path,
// pressing Retry between them, and prints each stop's seven times as one line. With `shot`
// set, the last results screen is saved there. Returns the process exit code: 0 when every
// stop finished, 4 when the bot got stuck.
int runAutoplay(int stops, const std::string& shot, const std::string& drill = "");

// The bot's fingers: touches fed to the director like a real finger's.
AutoplayBot::Fingers directorFingers();
// Prints the stops (or drill runs) the bot finished since `*printed` of them were printed.
void printNewStops(const AutoplayBot& bot, std::size_t* printed);
// The exit code for a bot that is done: 0 when every stop finished, 4 when it got stuck
// (with the last state on standard error).
int autoplayExitCode(const AutoplayBot& bot, int stops);

}  // namespace desktop
