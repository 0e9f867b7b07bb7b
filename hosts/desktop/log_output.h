#pragma once

#include <string>

namespace desktop {

// Sends the engine log to `file` (standard error when empty); with `traceToLog` the
// developer trace goes there too, leaving standard output to the headless `state` lines.
// False when the file cannot be opened.
bool routeLog(const std::string& file, bool traceToLog);

}  // namespace desktop
