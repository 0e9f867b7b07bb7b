#pragma once

#include <string>
#include <vector>

namespace desktop {

// The files the game needs (its own list, and whatever else manifest.txt in `assetDir`
// lists) that are not there.
std::vector<std::string> missingAssets(const std::string& assetDir);

// What is wrong with those files that are there but cannot be used as they
// are: a picture that does not decode, a sprite sheet or font that does not read, names a
// missing page or has frames or glyphs outside it. One entry per damaged file, in the
// engine's words. Sounds are not opened (a sound that does not play is only missed).
// Needs the engine's asset root set to `assetDir`; leaves the caches empty.
std::vector<std::string> damagedAssets(const std::string& assetDir);

// Names, sizes and modification times of those files, one line each; empty when a file
// cannot be read.
std::string assetFingerprint(const std::string& assetDir);

// Prints what is missing or damaged and how to get it back to standard error; true when
// nothing is.
bool checkAssets(const std::string& assetDir, const std::string& buildDir);

}  // namespace desktop
