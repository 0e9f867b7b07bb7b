#pragma once

#include <string>

namespace assetgen {

// The pictures of the web page around the game, which are not game assets: the home-screen
// icons (icon-192.png, icon-512.png, apple-touch-icon.png). False (with a message on stderr)
// when a file cannot be written.
bool writePageArt(const std::string& dir);

}  // namespace assetgen
