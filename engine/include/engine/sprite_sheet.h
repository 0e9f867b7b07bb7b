#pragma once

#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

// One frame as a property-list sprite sheet describes it.
struct SheetFrame {
    std::string name;
    Rect rect;  // page pixels, unrotated size
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

struct SheetDescription {
    std::string pageFile;  // as the sheet names it, relative to the sheet's folder
    std::vector<SheetFrame> frames;
    std::vector<std::string> badFrames;  // names of entries that could not be read
};

// Reads the property-list XML at `path`. False, with the reason in `error`, when the file
// cannot be read or is not a sprite sheet at all; entries that are themselves malformed are
// listed in `badFrames` and left out.
bool readSpriteSheet(const std::string& path, SheetDescription* out, std::string* error);

}  // namespace engine
