#pragma once

#include <string>
#include <vector>

#include "engine/backend/sdl_window.h"

namespace desktop {

// The window's frame timings, kept in memory while the game runs (no file write inside a
// frame) and written as one line a turn of the loop when the window closes:
//   start presented busy drawn bot cpu screen present
// seconds since the loop began, when the present returned (0: nothing presented), the loop's
// own work, 1 when the frame was drawn, the autoplay bot's share of the work, the process's
// CPU seconds so far (every thread), the running screen's class, and how long the present
// call took.
class FrameLog {
  public:
    void add(const engine::FrameTiming& timing, double botSeconds, const std::string& screen);
    // False when the file cannot be written.
    bool write(const std::string& path) const;

  private:
    struct Line {
        engine::FrameTiming timing;
        double bot, cpu;
        int screen;
    };
    std::vector<Line> lines_;
    std::vector<std::string> screens_;
};

// CPU seconds the whole process has used (every thread).
double processCpuSeconds();

}  // namespace desktop
