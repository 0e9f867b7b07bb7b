#pragma once

#include <string>
#include <utility>
#include <vector>

namespace desktop {

// (kind, file): "image", "page", "fontpage", "sheet", "font", "effect" or "music", and the file's
// name in the asset folder.
using AssetEntry = std::pair<std::string, std::string>;

// Every file the game needs, as the asset generator made them; compiled into the game (the
// source is generated at build time), so no file in the asset folder can shorten it.
const std::vector<AssetEntry>& requiredAssets();

}  // namespace desktop
