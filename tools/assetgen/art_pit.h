#pragma once

#include "art_kit.h"
#include "picture.h"

namespace assetgen {

// The lug nut's three looks never differ by colour alone: the wrong-tool nut carries a cross,
// the tightened nut a tick.
enum class NutLook { OnWheel, WrongTool, Tightened };
Painter lugNutArt(NutLook look);

// The jack handle the player pumps down; `rightSide` is the first side's jack at the right
// screen edge, its saddle facing left towards the car.
Painter jackArt(bool rightSide);

// Impact wrench drawn pointing up; the game turns it a quarter turn anticlockwise so it lies
// along the bottom of the screen behind the mode buttons.
Painter lugGunArt();

// Airgun mode buttons: loosen turns anticlockwise, tighten clockwise. `current` is the lit,
// pressed look of the selected mode.
enum class GunMode { Loosen, Tighten };
Painter gunModeButtonArt(GunMode mode, bool current);

enum class GasCanLook { Full, Glowing, SecondFill };
Painter gasCanArt(GasCanLook look);

Painter dropJackArt();

// Squeegee with its handle on the right; `mirrored` draws the whole picture flipped.
Painter wiperArt(bool mirrored);

Painter windshieldArt(bool dirty);

// Fuel gauge on the HUD: the can icon (first or second fill), the empty gauge and its fill.
// The icon is drawn only near `canRight` (picture x), so it sits beside the gauge.
Painter hudGasCanArt(int fillNumber, double canRight);
Painter hudGaugeArt();
Painter hudGaugeFillArt();

Painter switchGunHintArt();
Painter exitButtonArt();

}  // namespace assetgen
