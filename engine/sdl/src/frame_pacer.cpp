#include "frame_pacer.h"

#include <thread>

namespace engine {

namespace {
// How long before a deadline the sleep ends: more than the kernel's usual lateness in waking a
// sleeper, little enough that waiting out the rest costs next to nothing.
constexpr auto kWakeMargin = std::chrono::microseconds(400);
// Frames this much shorter than the interval, one after another, cannot have waited for the
// display's refresh.
constexpr double kFastFraction = 0.7;
constexpr int kFastPresentsBeforeDisbelief = 8;
}  // namespace

FramePacer::FramePacer(double intervalSeconds, bool vsyncClaimed) : vsync_(vsyncClaimed) {
    setInterval(intervalSeconds);
}

void FramePacer::setInterval(double seconds) {
    interval_ = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(seconds > 0 ? seconds : 1.0 / 60));
}

void FramePacer::presented(Clock::time_point returned) {
    if (vsync_ && lastPresent_ != Clock::time_point{}) {
        const auto apart = returned - lastPresent_;
        if (apart < std::chrono::duration_cast<Clock::duration>(interval_ * kFastFraction)) {
            if (++fastPresents_ >= kFastPresentsBeforeDisbelief) {
                vsync_ = false;
                vsyncDropped_ = true;
            }
        } else {
            fastPresents_ = 0;
        }
    }
    lastPresent_ = returned;
}

void FramePacer::preciseWaitUntil(Clock::time_point deadline) const {
    std::this_thread::sleep_until(deadline - kWakeMargin);
    while (Clock::now() < deadline) std::this_thread::yield();
}

}  // namespace engine
