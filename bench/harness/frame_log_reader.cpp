/*
 * Parses the game's frame log into records in file order, passing over blank lines and those
 * starting with '#'.
 */
#include "harness/frame_log_reader.h"

#include <fstream>
#include <sstream>

namespace bench {

std::vector<LoggedFrame> readFrameLog(const std::string& path) {
    std::vector<LoggedFrame> frames;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        LoggedFrame f;
        int drawn = 0;
        // A line lacking any of the eight fields, such as one cut short, is dropped whole.
        if (fields >> f.start >> f.presented >> f.busy >> drawn >> f.bot >> f.cpu >> f.screen >>
            f.present) {
            f.drawn = drawn != 0;
            frames.push_back(f);
        }
    }
    return frames;
}

}  // namespace bench
