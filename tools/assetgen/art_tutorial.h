#pragma once

#include <string>

#include "picture.h"

namespace assetgen {

enum class TutorialIcon {
    Car,
    GasCan,
    Loosen,
    Jack,
    NewTire,
    Tighten,
    Windshield,
    DropJack,
    OtherSide,
};

// One instruction card: a step badge, a picture of the object to use and the instruction.
Painter tutorialCardArt(int step, TutorialIcon icon, const std::string& instruction);

// The last card, with its round PLAY button where the game listens for the tap: centred at
// (-126, -61) from the card's centre, y up (screen point 354, 259 for a card at 480, 320).
Painter tutorialDoneCardArt();

}  // namespace assetgen
