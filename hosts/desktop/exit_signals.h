#pragma once

namespace desktop {

// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl-C, `kill`) still end the game at once, but only
// once the settings' saves made so far are in the file: the stop just finished is not lost
// to the writer thread. Call first in main, before SDL installs handlers of its own.
void saveSettingsBeforeEndingOnSignals();

}  // namespace desktop
