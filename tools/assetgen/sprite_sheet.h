#pragma once

#include <string>
#include <vector>

#include "output_log.h"
#include "picture.h"

namespace assetgen {

struct SheetContent {
    std::string plistName;  // e.g. "SP1.plist"; the page is the same name ending in .png
    std::vector<Picture> frames;
    // Name of the one frame stored turned 90 degrees clockwise, or "" for none.
    std::string rotatedFrame;
};

std::string pageNameOf(const SheetContent& sheet);

// Packs the frames into one page with transparent padding between them and writes the page
// and its property list into `dir`; both files go into `log`.
bool writeSpriteSheet(const SheetContent& sheet, const std::string& dir, OutputLog& log);

}  // namespace assetgen
