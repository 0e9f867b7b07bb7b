#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bitmap_font.h"
#include "output_log.h"
#include "picture.h"
#include "sound_writers.h"
#include "sprite_sheet.h"

namespace assetgen {

struct SoundAsset {
    std::string fileName;  // ".wav" or ".mp3" decides the format
    FileKind kind;         // Music or Effect
    std::function<Samples()> synthesise;
};

// Every asset file the game names, with its size and its art: the one list the generator
// works from.
struct AssetManifest {
    std::vector<Picture> images;  // loaded by file name
    std::vector<SheetContent> sheets;
    BitmapFontLook font;
    std::vector<SoundAsset> sounds;
};

const AssetManifest& assetManifest();

}  // namespace assetgen
