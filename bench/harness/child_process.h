#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace bench {

// A program the benchmark starts and watches: its output goes to /dev/null, `environment`
// entries ("NAME=value") are added to (or replace) this process's own.
class ChildProcess {
  public:
    ChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& environment);
    ~ChildProcess();  // kills it if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // CPU seconds (user and system, every thread) it has used so far; negative once gone.
    double cpuSeconds() const;
    // Asks it to stop (SIGTERM) and waits; its exit code, or -1.
    int stop();
    // Waits for it to end on its own; its exit code, or -1.
    int wait();

  private:
    pid_t pid_ = -1;
};

}  // namespace bench
