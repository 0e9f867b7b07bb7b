#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/backend/touch_script.h"

namespace engine {

// Exit code of a script that stopped on a line it could not run.
constexpr int kBadScriptLine = 2;

// Runs touch-script commands against the director at exactly kFixedFrameTime a frame.
// Touches are fed through the same path as a real finger and land before the next frame.
// A game adds commands of its own (a state dump, a message from a service) with addCommand.
class ScriptRunner {
  public:
    // Runs the rest of a line after the command's word (trimmed; '#' and all, so it may carry
    // JSON). Returns what was expected when the line is bad, else an empty string.
    using Command = std::function<std::string(const std::string& rest)>;
    // Saves a picture of the screen to a .png path; false when it could not (it logs why).
    using Shot = std::function<bool(const std::string& pngPath)>;

    // A word the engine's commands already use is refused (false).
    bool addCommand(const std::string& word, Command command);
    // Without one, a `shot` line is a bad line: this host takes no pictures.
    void setShot(Shot shot);

    // Reads and runs lines as they arrive until the input ends or the game ends (0), or
    // until a bad line ("script:<line>: <what was expected>" on `errors`, kBadScriptLine).
    int run(std::istream& in, std::ostream& errors);
    // Runs one line; returns what was expected when it is bad, else an empty string.
    std::string runLine(const std::string& line);
    // Runs one parsed command; false (with `error` set) when it could not be carried out.
    bool execute(const ScriptCommand& command, std::string* error);

  private:
    struct Named {
        std::string word;
        Command command;
    };
    std::string unknown(const std::string& word) const;

    std::vector<Named> commands_;
    Shot shot_;
};

// Runs `count` frames of kFixedFrameTime, stopping early if the game ends.
void runHeadlessFrames(int count);

}  // namespace engine
