/*
 * Turns successive counter readings into capped step lengths in seconds; a first or backward
 * reading yields 0.
 */
#include "engine/frame_clock.h"

#include <algorithm>

namespace engine {

double FrameClock::tick(std::uint64_t now) {
    if (!started_ || now < last_) {
        started_ = true;
        last_ = now;
        return 0;
    }
    double seconds = double(now - last_) / double(frequency_);
    last_ = now;
    return std::min(seconds, maxStep_);
}

}  // namespace engine
