/*
 * Registers the game's commands on the engine's script runner; each handler returns an empty
 * string for success or the message to report.
 */
#include "script_commands.h"

#include <ostream>

#include "app/state_report.h"
#include "engine/backend/software_shot.h"
#include "replay_command.h"
#include "turn_command.h"

namespace desktop {

void addGameCommands(engine::ScriptRunner& runner, std::ostream& out) {
    // Holds `out` by reference, so the stream must outlive the runner.
    runner.addCommand("state", [&out](const std::string& rest) -> std::string {
        if (!rest.empty() && rest.front() != '#') return "expected \"state\", got \"" + rest + "\"";
        // With `replace`, invalid UTF-8 in a string is substituted; the default handler would
        // throw.
        out << pitcrew::describeState().dump(-1, ' ', false,
                                             nlohmann::json::error_handler_t::replace)
            << '\n'
            << std::flush;
        return {};
    });
    runner.addCommand("turn", runTurnCommand);
    runner.addCommand("replay", runReplayCommand);
    runner.setShot([](const std::string& path) { return engine::saveSceneShot(path); });
}

}  // namespace desktop
