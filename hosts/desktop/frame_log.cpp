/*
 * Gathers one timing record per call in memory and writes them all out as a text table on request.
 * Screen names are stored once and records hold an index into them, so names may be appended but
 * not removed or reordered.
 */
#include "frame_log.h"

#include <time.h>

#include <algorithm>
#include <cstdio>

namespace desktop {

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void FrameLog::add(const engine::FrameTiming& timing, double botSeconds,
                   const std::string& screen) {
    auto it = std::find(screens_.begin(), screens_.end(), screen);
    if (it == screens_.end()) it = screens_.insert(screens_.end(), screen);
    // The index is taken after the insert, which may have moved the names.
    lines_.push_back(Line{timing, botSeconds, processCpuSeconds(), int(it - screens_.begin())});
}

bool FrameLog::write(const std::string& path) const {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    std::fprintf(f, "# start presented busy drawn bot cpu screen present\n");
    for (const Line& l : lines_)
        std::fprintf(
            f, "%.6f %.6f %.6f %d %.6f %.6f %s %.6f\n", l.timing.start, l.timing.presented,
            l.timing.busy, l.timing.drawn ? 1 : 0, l.bot, l.cpu,
            screens_[std::size_t(l.screen)].empty() ? "-" : screens_[std::size_t(l.screen)].c_str(),
            l.timing.present);
    // Closing flushes buffered text, so a full disk may show up only here.
    return std::fclose(f) == 0;
}

}  // namespace desktop
