#pragma once

#include "picture.h"

namespace assetgen {

enum class CarSide { First, Second };

// Rear half of the car body; the second side's picture is shown mirrored by the game, so its
// lettering is drawn mirrored here.
Painter rearBodyArt(CarSide side);
Painter frontBodyArt();

enum class TireLook { Spinning, Parked, SecondSideOld, NewFitted, NewLoose };
Painter tireArt(TireLook look);

}  // namespace assetgen
