#pragma once

#include <iosfwd>

#include "engine/backend/script_runner.h"

namespace desktop {

// The game's own script commands and the host's shot: `state` prints the state (one JSON
// line on `out`, flushed at once so a program driving the game through a pipe sees each
// answer as soon as it asks), `turn JSON` delivers a turn state as the Java side would,
// `replay save FILE` / `replay watch FILE` save the last stop's replay or play one, and
// `shot` draws with the software renderer.
void addGameCommands(engine::ScriptRunner& runner, std::ostream& out);

}  // namespace desktop
