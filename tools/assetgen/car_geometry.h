#pragma once

// Sizes of the car pictures and where the game puts them, so the body art can draw its wheel
// arch, filler cap and number exactly where the pit crew will work.
//
// The game parks the car layer at x = 2900 - W with the front half centred on it and the rear
// half (width R) just behind; the one wheel sprite sits at the rear half's centre + 50, at
// height 350 - wheel height / 2.1. After the flip the layer moves to -W / 1.5, the rear half
// (shown mirrored) to W / 2 + R / 2 and the wheel to the rear half's centre - 55. Bodies are
// centred at height 350 at rest.

namespace assetgen::car {

constexpr int kHalfWidth = 1220;  // W and R: puts the first side's wheel near x 510
constexpr int kHeight = 600;      // bodies span y 50..650 at rest, so the filler reaches the top
constexpr int kWheelSize = 250;   // all four wheel pictures and the new tire

constexpr double kRestHeight = 350;
constexpr double kWheelRestY = kRestHeight - kWheelSize / 2.1;

// Scene x of the rear half's centre on each side.
constexpr double kRearCentreFirstSide = (2900.0 - kHalfWidth) - kHalfWidth / 2.0 - kHalfWidth / 2.0;
constexpr double kRearCentreSecondSide = -kHalfWidth / 1.5 + kHalfWidth / 2.0 + kHalfWidth / 2.0;

// Picture coordinates (origin top-left, y down) of a scene point on the rear half at rest.
constexpr double rearPictureXFirstSide(double sceneX) {
    return sceneX - kRearCentreFirstSide + kHalfWidth / 2.0;
}
// The second side shows its picture mirrored.
constexpr double rearPictureXSecondSide(double sceneX) {
    return kHalfWidth / 2.0 - (sceneX - kRearCentreSecondSide);
}
constexpr double pictureY(double sceneY) {
    return kHeight / 2.0 + kRestHeight - sceneY;
}

// Where the jobs happen, in scene coordinates.
constexpr double kFillerFirstSideX = 284;
constexpr double kFillerSecondSideX = 838;
// The ring's centre at rest: the game fills when the can's top (its centre) comes within 20 of
// it, and lets the can rise to it, not above, when the car is up.
constexpr double kFillerRingY = 627;
constexpr double kFillerRingRadius = 23;
constexpr double kFillerHoleRadius = 12;

// Wheel hub in the rear pictures.
constexpr double kHubFirstSideX = kHalfWidth / 2.0 + 50;
constexpr double kHubSecondSideX = kHalfWidth / 2.0 + 55;  // mirrored from centre - 55
constexpr double kHubY = pictureY(kWheelRestY);
constexpr double kGroundY = kHubY + kWheelSize / 2.0;

}  // namespace assetgen::car
