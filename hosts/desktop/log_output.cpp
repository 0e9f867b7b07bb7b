#include "log_output.h"

#include <cstdio>

#include "engine/log.h"

namespace desktop {

bool routeLog(const std::string& file, bool traceToLog) {
    std::FILE* out = stderr;
    if (!file.empty()) {
        // Lives as long as the process, so the very last log lines still land.
        out = std::fopen(file.c_str(), "w");
        if (out == nullptr) return false;
    }
    if (out != stderr) {
        engine::setLogSink([out](const std::string& line) {
            std::fputs(line.c_str(), out);
            std::fputc('\n', out);
            std::fflush(out);
        });
    }
    if (traceToLog) {
        engine::setTraceSink([out](const std::string& text) {
            std::fputs(text.c_str(), out);
            std::fflush(out);
        });
    }
    return true;
}

}  // namespace desktop
