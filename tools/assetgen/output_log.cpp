/*
 * Turns the list of written files into manifest.txt, one line per file in the order they were
 * logged, with kindWord supplying the first column.
 */
#include "output_log.h"

#include <cstdio>
#include <fstream>

namespace assetgen {

const char* kindWord(FileKind kind) {
    switch (kind) {
        case FileKind::Image:
            return "image";
        case FileKind::Sheet:
            return "sheet";
        case FileKind::Page:
            return "page";
        case FileKind::Font:
            return "font";
        case FileKind::FontPage:
            return "fontpage";
        case FileKind::Music:
            return "music";
        case FileKind::Effect:
            return "effect";
    }
    return "unknown";
}

bool OutputLog::writeManifest(const std::string& path) const {
    std::ofstream out(path, std::ios::trunc);
    for (const Line& line : lines_) out << kindWord(line.kind) << ' ' << line.fileName << '\n';
    // Closing flushes the buffer, so a late failure such as a full disk shows in the stream state
    // tested next.
    out.close();
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace assetgen
