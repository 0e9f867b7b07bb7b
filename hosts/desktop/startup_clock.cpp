/*
 * Reads the steady clock as seconds and keeps the one record of start moments callers fill in.
 */
#include "startup_clock.h"

#include <chrono>

namespace desktop {

double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

StartupMoments& startupMoments() {
    static StartupMoments moments;
    return moments;
}

}  // namespace desktop
