#include "engine/backend/frame_pacer.h"

#include <algorithm>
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

void SteadyPacerTime::sleepUntil(Clock::time_point t) {
    std::this_thread::sleep_until(t);
}

void SteadyPacerTime::pause() {
    std::this_thread::yield();
}

FramePacer::FramePacer(double intervalSeconds, bool vsyncClaimed, PacerTime& time)
    : time_(time), vsync_(vsyncClaimed) {
    setInterval(intervalSeconds);
}

void FramePacer::setInterval(double seconds) {
    interval_ = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(seconds > 0 ? seconds : 1.0 / 60));
}

FramePacer::Clock::time_point FramePacer::frameDue() {
    const Clock::time_point now = time_.now();
    if (!started_) {
        started_ = true;
        nextDue_ = now;
        lastShown_ = now - interval_;
    }
    // A turn that starts after its frame was due (the one before it stalled, or the game was
    // away) cannot show it earlier than now.
    due_ = std::max(nextDue_, now);
    return due_;
}

void FramePacer::waitToPresent() {
    if (vsync_) return;
    const Clock::time_point now = time_.now();
    if (now > due_ + kLateTolerance) {
        due_ = now;  // late: shown now, and the beat starts again from here
        presentBegan_ = now;
        return;
    }
    preciseWaitUntil(due_);
    // A sleep the kernel ended late (a busy machine) makes the frame late all the same.
    presentBegan_ = time_.now();
    if (presentBegan_ > due_ + kLateTolerance) due_ = presentBegan_;
}

void FramePacer::presented(Clock::time_point returned) {
    if (vsync_ && lastPresentReturned_ != Clock::time_point{}) {
        const auto apart = returned - lastPresentReturned_;
        if (apart < std::chrono::duration_cast<Clock::duration>(interval_ * kFastFraction)) {
            if (++fastPresents_ >= kFastPresentsBeforeDisbelief) {
                vsync_ = false;
                vsyncDropped_ = true;
            }
        } else {
            fastPresents_ = 0;
        }
    }
    lastPresentReturned_ = returned;
    // With vsync the display's refresh is the beat, and the present returned on it.
    lastShown_ = vsync_ ? returned : due_;
    if (!vsync_ && presentBegan_ != Clock::time_point{}) {
        // A present that took much longer than presents take put the frame on the screen that
        // much late: the beat goes on from there.
        const Clock::duration took = returned - presentBegan_;
        if (usualPresent_ == Clock::duration{}) usualPresent_ = took;
        if (took > usualPresent_ + kLateTolerance) {
            lastShown_ = due_ + (took - usualPresent_);
        } else {
            usualPresent_ += (took - usualPresent_) / 16;
        }
    }
    presentBegan_ = {};
    nextDue_ = lastShown_ + interval_;
}

void FramePacer::waitWithoutPresenting() {
    if (time_.waitForEvent(due_)) {
        nextDue_ = std::max(time_.now(), lastShown_ + interval_);
        return;
    }
    nextDue_ = due_ + interval_;
}

void FramePacer::preciseWaitUntil(Clock::time_point deadline) {
    if (time_.now() < deadline - kWakeMargin) time_.sleepUntil(deadline - kWakeMargin);
    while (time_.now() < deadline) time_.pause();
}

}  // namespace engine
