#pragma once

#include "sound_writers.h"

namespace assetgen {

// Car sounds.
Samples carEntrySound();   // engine approaching and braking into the box, about 6 s
Samples carLeavesSound();  // engine revving away, about 2.5 s
Samples carIdleLoop();     // idle rumble that loops seamlessly, 2 s

// Pit tool sounds, all short.
Samples lugLoosenSound();   // airgun rattle, higher and falling
Samples lugTightenSound();  // airgun rattle, lower and rising, ends on a hard hit
Samples wheelOnSound();     // heavy clunk of the wheel seating on the hub

// Menu music: a cheerful tune of four bars that loops, 8 s.
Samples menuTune();

}  // namespace assetgen
