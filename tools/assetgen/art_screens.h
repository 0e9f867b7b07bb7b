#pragma once

#include <string>

#include "picture.h"

namespace assetgen {

// Full-screen pictures (drawn for 960 x 640; the game stretches them to the window).
Painter menuBackgroundArt();
Painter pitBackgroundArt(bool secondSide);
Painter studioLogoArt();
Painter titleScreenArt();
Painter loadingScreenArt();

// The game's name as a badge, for menus and title pictures.
Painter gameLogoArt();
void drawGameLogo(cairo_t* cr, double x, double y, double w, double h);

// Start countdown frames: "READY" or a digit.
Painter countdownArt(const std::string& text);

}  // namespace assetgen
