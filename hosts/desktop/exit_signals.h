#pragma once

#include <functional>

namespace desktop {

// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl-C, `kill`) still end the game at once, but only
// once the settings' saves made so far are in the file: the stop just finished is not lost
// to the writer thread. Call first in main, before SDL installs handlers of its own.
void saveSettingsBeforeEndingOnSignals();

// A host with a loop of its own (the window) asks it to wind down instead, so that what it
// writes on the way out (the frame log, the last save) is written as on a normal quit; if the
// loop has not ended the process within a few seconds, the signal ends it as above. Called
// from the watcher thread: `askToQuit` must be safe there. Null goes back to ending at once.
void quitGracefullyOnSignals(std::function<void()> askToQuit);

}  // namespace desktop
