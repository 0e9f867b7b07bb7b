#pragma once

#include <chrono>

namespace engine {

// How the pacer tells the time and waits. The window's is the steady clock, the thread's sleep
// and SDL's event queue; a test gives a clock of its own.
class PacerTime {
  public:
    using Clock = std::chrono::steady_clock;
    virtual ~PacerTime() = default;
    virtual Clock::time_point now() = 0;
    virtual void sleepUntil(Clock::time_point t) = 0;
    // One short step of waiting on the clock (a yield).
    virtual void pause() = 0;
    // Waits until `deadline` or an event, whichever comes first; true when an event came.
    virtual bool waitForEvent(Clock::time_point deadline) = 0;
};

// The steady clock, the thread's sleep and a yield; events are the caller's to wait for.
class SteadyPacerTime : public PacerTime {
  public:
    Clock::time_point now() override { return Clock::now(); }
    void sleepUntil(Clock::time_point t) override;
    void pause() override;
};

// Keeps a window's frames on a steady beat. A turn of the loop asks when its frame is due,
// draws it, waits until then and presents it, so what reaches the screen does so on the beat
// however long the drawing took. With a vsync that really waits for the display, presenting
// sets the beat and the pacer never waits. Without one (a swap interval of 0, a virtual
// display, the software renderer) the clock does: a sleep to just before the deadline, then a
// short wait on the clock, so a 60 Hz game shows a frame every 16.7 ms give or take a fraction
// of a millisecond.
//
// A frame ready after its deadline is shown at once, and the beat starts again from that
// moment: the frames after it come one interval apart, never in a rush to make up the lost
// time (two frames 8 ms apart after a 25 ms one look worse than one frame shown late). Only a
// frame late by less than `kLateTolerance` keeps the old beat, as timer noise should not move
// it. The game's time steps to each frame's due moment, so a frame shows the game as it is
// when it reaches the screen and, on time, every frame moves the game by the same interval.
class FramePacer {
  public:
    using Clock = PacerTime::Clock;
    static constexpr auto kLateTolerance = std::chrono::milliseconds(1);

    // `vsyncClaimed`: the renderer says presenting waits for the display's refresh. It is
    // believed until frames come faster than the display could show them.
    FramePacer(double intervalSeconds, bool vsyncClaimed, PacerTime& time);
    void setInterval(double seconds);

    // At a turn's start: when the frame about to be drawn is to be shown (never earlier than
    // now). The game is stepped to this moment.
    Clock::time_point frameDue();
    // The turn drew a frame: waits until it is due (not at all when late, or when presenting
    // waits for the display). The caller then presents it and calls presented().
    void waitToPresent();
    // After the present call returned at `returned`.
    void presented(Clock::time_point returned);
    // The turn drew nothing: waits for an event until the next turn is due. An event starts
    // the next turn at once, and its frame is due no sooner than an interval after the last
    // frame shown, so a touch on a still screen is answered without delay.
    void waitWithoutPresenting();

    bool pacedByVsync() const { return vsync_; }
    // True once, after the pacer stopped believing the renderer's vsync.
    bool vsyncJustDropped() {
        const bool dropped = vsyncDropped_;
        vsyncDropped_ = false;
        return dropped;
    }

  private:
    void preciseWaitUntil(Clock::time_point deadline);

    PacerTime& time_;
    Clock::duration interval_;
    bool vsync_;
    bool vsyncDropped_ = false;
    bool started_ = false;
    Clock::time_point due_{};      // this turn's frame
    Clock::time_point nextDue_{};  // the next turn's frame, as far as is known
    Clock::time_point lastShown_{};
    Clock::time_point lastPresentReturned_{};
    Clock::time_point presentBegan_{};  // when the wait before this frame's present ended
    Clock::duration usualPresent_{};    // how long a present takes, smoothed
    int fastPresents_ = 0;
};

}  // namespace engine
