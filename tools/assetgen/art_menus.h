#pragma once

#include "picture.h"

namespace assetgen {

// The pit crew lined up with their tools, for the main menu.
Painter crewArt();

// Sponsor badge.
Painter sponsorBadgeArt();

// Dark panel filling the picture; the screens fade it so the background shows through.
Painter darkPanelArt();

// A ring with a dot, drawn where a finger of a watched replay is down.
Painter fingerMarkerArt();

// Timing tower beside the records panel, with the positions 1 to 7 level with the rows of
// times. `firstRowY` and `rowStep` are in picture pixels.
Painter timingTowerArt(double firstRowY, double rowStep);

// Small chequered-flag roundel.
Painter flagRoundelArt();

}  // namespace assetgen
