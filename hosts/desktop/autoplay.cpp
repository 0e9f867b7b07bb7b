#include "autoplay.h"

#include <cstdio>

namespace desktop {

int runAutoplay(int /*stops*/) {
    // The bot needs the game scene to play against; until then say so plainly.
    std::fprintf(stderr, "autoplay is not available yet\n");
    return 1;
}

}  // namespace desktop
