// Touch-script lines: every line is either a command the runner can carry out as it stands
// or a message saying what was expected.
#include <cmath>
#include <string_view>

#include "engine/backend/touch_script.h"
#include "fuzz_support.h"
#include "targets.h"

namespace pitcrew::fuzz {
namespace {
bool finite(const engine::Vec2& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}
}  // namespace

void scriptLine(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::ScriptLine line = engine::parseScriptLine(text);
    if (!line.ok()) {
        require(!line.command, "a bad line carries no command");
        require(line.unknownWord.empty() || line.unknownWord[0] != '#',
                "an unknown word is never a comment");
        return;
    }
    if (!line.command) return;  // blank or a comment
    const engine::ScriptCommand& c = *line.command;
    require(c.count >= 0, "a command never counts below zero");
    require(c.touchId >= 0, "finger ids are at least zero");
    require(finite(c.from) && finite(c.to), "points are finite");
    if (c.op == engine::ScriptOp::Drag) require(c.count >= 1, "a drag takes at least one step");
    if (c.op == engine::ScriptOp::Shot) require(!c.file.empty(), "a shot names its file");
}

}  // namespace pitcrew::fuzz
