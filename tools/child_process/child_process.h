#pragma once

// A program run by a test or a benchmark: a conversation with it line by line, a whole run
// with its output and errors collected apart, or a program left to run with its output
// discarded while its CPU time is read.

#include <sys/resource.h>
#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Changes to our environment for a child: each name set to its value, then each of `unset`
// removed.
struct ChildEnvironment {
    ChildEnvironment() = default;
    ChildEnvironment(std::initializer_list<std::pair<std::string, std::string>> values,
                     std::vector<std::string> names = {})
        : set(values), unset(std::move(names)) {}
    std::vector<std::pair<std::string, std::string>> set;
    std::vector<std::string> unset;
    // Bytes any one file may grow to in the child (0: no limit). Like a full disk: writes
    // past it fail with EFBIG, no signal.
    std::uint64_t fileSizeLimit = 0;
};

// No display and SDL's dummy devices: how every test runs the game's own programs.
ChildEnvironment headlessEnvironment();

// What becomes of a child's standard input and output.
enum class ChildStreams {
    Pipes,      // joined to us: send, readLine and readAll talk to it
    Discarded,  // input from /dev/null, output (and errors without an error file) to /dev/null
};

class ChildProcess {
  public:
    // Starts `argv` (searched on PATH) with `environment`'s changes to ours. Its standard
    // error goes to `errorFile` (or, when empty, joins standard output).
    ChildProcess(const std::vector<std::string>& argv, const ChildEnvironment& environment = {},
                 const std::string& errorFile = "", ChildStreams streams = ChildStreams::Pipes);
    // Finishes it (below); a child whose streams are discarded is killed first, as nothing
    // it reads would tell it to end.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Writes `line` and a newline to its input, at once.
    void send(const std::string& line);
    // Writes `text` as it stands and ends its input.
    void sendAndClose(const std::string& text);
    // The next line of its output, without the newline; empty at the end.
    std::string readLine();
    // Everything it still writes until it ends.
    std::string readAll();
    // Ends its input, waits for it and returns its exit code (128 + the signal that ended
    // it; 127 when the program could not be started). `usage`, when given, gets what the
    // whole run used (CPU time, peak resident memory) as wait4 reports it.
    int finish(struct rusage* usage = nullptr);
    // Asks it to stop (SIGTERM), then finishes it.
    int stop();

    pid_t pid() const { return pid_; }
    // CPU seconds (user and system, every thread) it has used so far; negative once it has
    // been finished.
    double cpuSeconds() const;

  private:
    pid_t pid_ = -1;
    std::FILE* toChild_ = nullptr;
    std::FILE* fromChild_ = nullptr;
    int code_ = -1;
    bool killOnDestroy_ = false;
};

struct ProcessResult {
    int code = -1;  // the exit code, or 128 + the signal that ended it
    std::string out, err;
};

// Runs `argv` to its end with `input` as its whole standard input. Its errors go through
// `errorFile`, a scratch file the caller names.
ProcessResult runToEnd(const std::vector<std::string>& argv, const std::string& input,
                       const ChildEnvironment& environment, const std::string& errorFile);
