#pragma once

#include <time.h>

#include <chrono>

namespace bench {

// Wall-clock seconds since construction (or the last restart).
class Stopwatch {
  public:
    Stopwatch() : start_(Clock::now()) {}
    void restart() { start_ = Clock::now(); }
    double seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

  private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_;
};

// CPU seconds this process used (every thread) since construction.
class CpuStopwatch {
  public:
    CpuStopwatch() : start_(now()) {}
    double seconds() const { return now() - start_; }

  private:
    static double now() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }
    double start_;
};

}  // namespace bench
