#pragma once

#include <string>
#include <vector>

namespace bench {

// One turn of the window's loop as the game's --frame-log wrote it.
struct LoggedFrame {
    double start = 0, presented = 0, busy = 0, bot = 0, cpu = 0, present = 0;
    bool drawn = false;
    std::string screen;
};

// Empty when the file is missing or holds no frame.
std::vector<LoggedFrame> readFrameLog(const std::string& path);

}  // namespace bench
