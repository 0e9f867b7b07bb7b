#pragma once

#include <chrono>

namespace engine {

// Keeps a window's frames on a steady beat. With a vsync that really waits for the display,
// presenting sets the beat and nothing else waits. Without one (a swap interval of 0, a
// virtual display, the software renderer) the clock does: a sleep to just before the frame's
// deadline, then a short wait on the clock, so a 60 Hz game shows a frame every 16.7 ms give
// or take a fraction of a millisecond. Deadlines follow each other by the interval; a frame
// more than one interval late starts the beat again rather than rushing to catch up.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    // `vsyncClaimed`: the renderer says presenting waits for the display's refresh. It is
    // believed until frames come faster than the display could show them.
    FramePacer(double intervalSeconds, bool vsyncClaimed);
    void setInterval(double seconds);

    // After a frame was presented: when the present call returned.
    void presented(Clock::time_point returned);
    // Waits until the next frame is due. `presentedThisFrame`: the frame was shown (when
    // nothing changed and nothing was presented, the wait is a plain sleep: no frame to show
    // on time). `waitForEvent` is called instead of sleeping when given: it must return early
    // when an event arrives and report whether one did, so input wakes an idle window at once.
    template <typename WaitForEvent>
    void waitForNextFrame(bool presentedThisFrame, WaitForEvent waitForEvent);

    bool pacedByVsync() const { return vsync_; }
    // True once, after the pacer stopped believing the renderer's vsync.
    bool vsyncJustDropped() {
        const bool dropped = vsyncDropped_;
        vsyncDropped_ = false;
        return dropped;
    }

  private:
    void preciseWaitUntil(Clock::time_point deadline) const;

    Clock::duration interval_;
    bool vsync_;
    bool vsyncDropped_ = false;
    bool started_ = false;
    Clock::time_point next_{};
    Clock::time_point lastPresent_{};
    int fastPresents_ = 0;
};

template <typename WaitForEvent>
void FramePacer::waitForNextFrame(bool presentedThisFrame, WaitForEvent waitForEvent) {
    const Clock::time_point now = Clock::now();
    if (!started_) {
        next_ = now;
        started_ = true;
    }
    next_ += interval_;
    // The present already waited for the display.
    if (vsync_ && presentedThisFrame) {
        next_ = now;
        return;
    }
    if (now > next_ + interval_) {  // more than a frame late: the beat starts again from here
        next_ = now;
        return;
    }
    if (presentedThisFrame) {
        preciseWaitUntil(next_);
        return;
    }
    if (waitForEvent(next_)) next_ = Clock::now();
}

}  // namespace engine
