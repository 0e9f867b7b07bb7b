#pragma once

#include <string>
#include <vector>

namespace desktop {

// The files manifest.txt in `assetDir` lists (lines "<kind> <file>") that are not there;
// just "manifest.txt" when the manifest itself is missing.
std::vector<std::string> missingAssets(const std::string& assetDir);

// Prints what is missing and how to get it to standard error; true when nothing is.
bool checkAssets(const std::string& assetDir, const std::string& buildDir);

}  // namespace desktop
