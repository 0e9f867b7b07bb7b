#pragma once

#include "art_kit.h"
#include "picture.h"

namespace assetgen {

// The lug nut's three looks never differ by colour alone: the wrong-tool nut carries a cross,
// the tightened nut a closed padlock. Both marks are mirror-symmetric because the second side
// shows the nuts flipped.
enum class NutLook { OnWheel, WrongTool, Tightened };
Painter lugNutArt(NutLook look);

// The jack handle the player pumps down; `rightSide` is the first side's jack at the right
// screen edge, its saddle facing left towards the car.
Painter jackArt(bool rightSide);

// Impact wrench stored turned a quarter clockwise; the game turns it back anticlockwise so it
// lies along the bottom of the screen, where only the band above the mode buttons shows.
// Tapping it switches the gun's mode, which its side says.
Painter lugGunArt();

// Airgun mode buttons: loosen turns anticlockwise, tighten clockwise. `current` is the lit,
// pressed look of the selected mode.
enum class GunMode { Loosen, Tighten };
Painter gunModeButtonArt(GunMode mode, bool current);

enum class GasCanLook { Full, Glowing, SecondFill };
Painter gasCanArt(GasCanLook look);

// The FUEL arrow the game stands under the filler of the side being worked.
Painter fuelHintArt();

Painter dropJackArt();

// Squeegee with its handle on the right; `mirrored` draws the whole picture flipped.
Painter wiperArt(bool mirrored);

Painter windshieldArt(bool dirty);

// Fuel gauge on the HUD: the can icon (first or second fill), the empty gauge and its fill.
// The icon is drawn only near `canRight` (picture x), so it sits beside the gauge, and as a
// plate `plateW` wide at its right end, behind the percentage label.
Painter hudGasCanArt(int fillNumber, double canRight, double plateW);
Painter hudGaugeArt();
Painter hudGaugeFillArt();

// The "switch gun mode" sign, drawn from `signLeft` (picture x) to the right edge only.
Painter switchGunHintArt(double signLeft);
Painter exitButtonArt();

}  // namespace assetgen
