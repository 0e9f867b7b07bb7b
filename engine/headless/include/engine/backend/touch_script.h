#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "engine/backend/fixed_step.h"
#include "engine/geometry.h"

namespace engine {

// The commands of a headless touch script, one a line. Points are in design units.
enum class ScriptOp {
    Frames,  // run `count` frames ("frames N", and "wait SECONDS" at 60 frames a second)
    Down,    // touch `touchId` goes down at `from`
    Move,
    Up,
    Tap,   // touch 0 down at `from`, one frame, up
    Drag,  // touch 0 down at `from`, `count` moves a frame apart ending at `to`, up
    Shot,  // save a picture of the screen to `file`
    Background,
    Foreground,
    Cancel,  // cancel every touch still down
};

struct ScriptCommand {
    ScriptOp op = ScriptOp::Frames;
    int count = 0;
    int touchId = 0;
    Vec2 from, to;
    std::string file;
};

// One parsed line: no command for a blank line or a comment ('#' starts a comment anywhere a
// word may start); `error` says what was expected when the line is bad.
struct ScriptLine {
    std::optional<ScriptCommand> command;
    std::string error;
    // When the first word names no command of these: that word, and the rest of the line
    // after it as written (trimmed, '#' and all, so a host's own command may carry JSON).
    // A host that adds commands runs them from these; `error` says the word is unknown.
    std::string unknownWord;
    std::string rest;
    bool ok() const { return error.empty(); }
};

constexpr int kScriptFramesPerSecond = kFixedFramesPerSecond;

ScriptLine parseScriptLine(std::string_view line);
// The commands parseScriptLine knows, in the order its messages list them ("frames, wait, …").
std::string scriptCommandNames();

// The longest script line, line end excluded. A turn state of fifteen long names fits many
// times over; a stream without line ends (`cat /dev/zero`) is stopped here instead of being
// held in memory whole.
constexpr std::size_t kMaxScriptLineBytes = 64 * 1024;

enum class ScriptRead { Line, End, TooLong };

// Reads one line into `line` (a last line without a line end counts). TooLong once the line
// passes kMaxScriptLineBytes; the rest of it is left unread.
ScriptRead readScriptLine(std::istream& in, std::string& line);

// What a message quotes of a script's text: cut to a few dozen bytes, on a whole UTF-8
// character, with "..." after a cut, so a huge word does not flood standard error.
std::string echoed(std::string_view text);

}  // namespace engine
