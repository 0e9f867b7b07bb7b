#pragma once

#include <string>
#include <vector>

#include "picture.h"

namespace assetgen {

// Plate behind the big total time, its caption at the left.
Painter totalPlateArt();

// Plate behind the six partial times: one caption per row at `rowCentres` (picture pixels),
// with a dotted leader towards the time on its right.
Painter rowCaptionsArt(const std::vector<std::string>& captions,
                       const std::vector<double>& rowCentres);

// Banner at the top right.
Painter reportBannerArt();

// Stopwatch beside the rows.
Painter stopwatchArt();

// Chequered flag, drawn from `leftGap` pixels in so the total plate may overlap its start.
Painter flagArt(double leftGap, double topGap);

// Small rope knot, a divider ornament.
Painter knotArt();

}  // namespace assetgen
