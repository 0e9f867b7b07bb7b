#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "engine/backend/touch_script.h"

namespace desktop {

// Exit code of a script that stopped on a line it could not run.
constexpr int kBadScriptLine = 2;

// Runs touch-script commands against the director at exactly one 60th of a second a frame.
// Touches are fed through the same path as a real finger and land before the next frame.
// `state` answers on `out`, one JSON object a line, flushed at once so a program driving
// the game through a pipe sees each answer as soon as it asks.
class ScriptRunner {
  public:
    explicit ScriptRunner(std::ostream& out) : out_(out) {}

    // Reads and runs lines as they arrive until the input ends or the game ends (0), or
    // until a bad line ("script:<line>: <what was expected>" on standard error, 2).
    int run(std::istream& in);
    // Runs one command; false (with `error` set) when it could not be carried out.
    bool execute(const engine::ScriptCommand& command, std::string* error);

    // Commands of the host's own: told the first word of a line the engine does not know and
    // the rest of the line. False when the hook does not know the word either (the line is
    // then an unknown command); true when it ran it, with `error` set when the line is bad.
    using CommandHook =
        std::function<bool(const std::string& word, const std::string& rest, std::string* error)>;
    void setUnknownCommandHook(CommandHook hook);

  private:
    void runFrames(int count);
    void touch(int phase, int id, const engine::Vec2& designPoint);

    std::ostream& out_;
    CommandHook unknownCommand_;
};

// Runs `count` frames, stopping early if the game ends.
void runHeadlessFrames(int count);

}  // namespace desktop
