#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <vector>

#include "engine/backend/frame_pacer.h"
#include "engine/frame_clock.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using Micros = std::chrono::duration<double, std::micro>;

constexpr double kInterval = 1.0 / 60;
const Clock::duration kIntervalTicks =
    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kInterval));

// A clock that moves only when the pacer waits, with a kernel that wakes sleepers a little late.
class FakeTime : public engine::PacerTime {
  public:
    Clock::time_point t{std::chrono::hours(5)};
    std::deque<Clock::time_point> events;  // when input arrives
    int sleeps = 0;
    Clock::duration oversleep{};  // the next sleep ends this much later than usual

    Clock::time_point now() override { return t; }
    void sleepUntil(Clock::time_point until) override {
        ++sleeps;
        if (until > t) t = until + microseconds(150) + oversleep;
        oversleep = {};
    }
    void pause() override { t += microseconds(5); }
    bool waitForEvent(Clock::time_point deadline) override {
        if (!events.empty() && events.front() < deadline) {
            t = std::max(t, events.front());
            events.pop_front();
            return true;
        }
        t = std::max(t, deadline);
        return false;
    }
};

// One turn of a window's loop, as the window runs it.
struct Turn {
    Clock::duration work = milliseconds(4);  // events, the game and drawing
    bool drawn = true;
};

struct Shown {
    Clock::time_point due, at;  // what the game was stepped to; when the present began
    bool drawn;
    Clock::time_point returned{};  // when the present returned: the frame is on the screen
};

constexpr auto kPresentCost = microseconds(500);

std::vector<Shown> play(engine::FramePacer& pacer, FakeTime& time, const std::vector<Turn>& turns,
                        Clock::duration slowPresentAt3 = {}) {
    std::vector<Shown> shown;
    for (const Turn& turn : turns) {
        const Clock::time_point due = pacer.frameDue();
        time.t += turn.work;
        if (turn.drawn) {
            pacer.waitToPresent();
            const Clock::time_point at = time.now();
            time.t += kPresentCost;
            if (shown.size() == 3) time.t += slowPresentAt3;
            pacer.presented(time.now());
            shown.push_back({due, at, true, time.now()});
        } else {
            shown.push_back({due, time.now(), false});
            pacer.waitWithoutPresenting();
        }
    }
    return shown;
}

std::vector<Turn> repeat(int n, Turn turn = {}) {
    return std::vector<Turn>(std::size_t(n), turn);
}

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Presented frames one after another: how far apart they reached the screen.
std::vector<double> intervalsMs(const std::vector<Shown>& shown) {
    std::vector<double> out;
    for (std::size_t i = 1; i < shown.size(); ++i)
        if (shown[i].drawn && shown[i - 1].drawn)
            out.push_back(msBetween(shown[i - 1].at, shown[i].at));
    return out;
}

TEST(FramePacer, OnTimeFramesReachTheScreenOnTheirDeadlines) {
    FakeTime time;
    engine::FramePacer pacer(kInterval, false, time);
    // However long a frame takes to draw, as long as it fits, it is shown on the beat.
    std::vector<Turn> turns;
    for (int i = 0; i < 30; ++i) turns.push_back({microseconds(1000 + 500 * i)});
    const std::vector<Shown> shown = play(pacer, time, turns);
    // (The first frame is due the moment the loop starts, so it is late and sets the beat.)
    for (std::size_t i = 2; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].due - shown[i - 1].due, kIntervalTicks) << i;
        EXPECT_GE(shown[i].at, shown[i].due) << i;
        EXPECT_LT(Micros(shown[i].at - shown[i].due).count(), 10) << i;
    }
    EXPECT_GT(time.sleeps, 20);  // it slept rather than waited on the clock throughout
}

TEST(FramePacer, AFrameLateOrStalledIsShownAtOnceAndTheBeatRestartsWithoutABurst) {
    const struct {
        const char* what;
        Clock::duration lateWork;
    } cases[] = {
        {"a frame that took 25 ms", milliseconds(25)},
        {"a frame that took just over two intervals", milliseconds(35)},
        {"a two-second stall (a breakpoint, the window dragged)", std::chrono::seconds(2)},
    };
    for (const auto& c : cases) {
        FakeTime time;
        engine::FramePacer pacer(kInterval, false, time);
        std::vector<Turn> turns = repeat(5);
        turns.push_back({c.lateWork});
        const std::vector<Turn> after = repeat(10);
        turns.insert(turns.end(), after.begin(), after.end());
        const std::vector<Shown> shown = play(pacer, time, turns);
        const Shown& late = shown[5];
        // Shown the moment it was ready, not held for a later slot.
        EXPECT_EQ(late.at - shown[4].at - kPresentCost, c.lateWork) << c.what;
        const std::vector<double> apart = intervalsMs(shown);
        for (std::size_t i = 5; i < apart.size(); ++i)
            EXPECT_NEAR(apart[i], kInterval * 1e3, 0.01) << c.what << ", interval " << i;
        // The game's time follows what reached the screen: the frame after the late one is
        // stepped to its own deadline, one interval after the late frame was shown.
        EXPECT_EQ(shown[6].due, late.at + kIntervalTicks) << c.what;
    }
}

TEST(FramePacer, ASleepEndedLateOnABusyMachineRestartsTheBeatToo) {
    FakeTime time;
    engine::FramePacer pacer(kInterval, false, time);
    play(pacer, time, repeat(3));
    time.oversleep = milliseconds(4);
    const std::vector<Shown> shown = play(pacer, time, repeat(6));
    for (double apart : intervalsMs(shown)) EXPECT_GE(apart, kInterval * 1e3 - 0.01);
    EXPECT_EQ(shown[1].due, shown[0].at + kIntervalTicks);
}

TEST(FramePacer, APresentThatTookLongRestartsTheBeatFromWhenItEnded) {
    FakeTime time;
    engine::FramePacer pacer(kInterval, false, time);
    play(pacer, time, repeat(3));
    const std::vector<Shown> shown = play(pacer, time, repeat(8), milliseconds(5));
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_GE(msBetween(shown[i - 1].returned, shown[i].returned), kInterval * 1e3 - 0.01) << i;
    EXPECT_NEAR(msBetween(shown[3].returned, shown[4].returned), kInterval * 1e3, 0.01);
}

TEST(FramePacer, TimerNoiseBelowTheToleranceKeepsTheBeat) {
    FakeTime time;
    engine::FramePacer pacer(kInterval, false, time);
    std::vector<Turn> turns = repeat(3);
    // Ready 0.6 ms after its deadline: the work starts just after the previous present.
    turns.push_back({kIntervalTicks - kPresentCost + microseconds(600)});
    const std::vector<Turn> after = repeat(5);
    turns.insert(turns.end(), after.begin(), after.end());
    const std::vector<Shown> shown = play(pacer, time, turns);
    for (std::size_t i = 2; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].due, shown[1].due + int(i - 1) * kIntervalTicks) << i;
}

TEST(FramePacer, StillTurnsKeepTheBeatAndInputIsAnsweredAtOnce) {
    FakeTime time;
    engine::FramePacer pacer(kInterval, false, time);
    std::vector<Turn> turns = repeat(3);
    const std::vector<Turn> still = repeat(4, {microseconds(200), false});
    turns.insert(turns.end(), still.begin(), still.end());
    const std::vector<Turn> moving = repeat(3);
    turns.insert(turns.end(), moving.begin(), moving.end());
    std::vector<Shown> shown = play(pacer, time, turns);
    // Nothing changed for four turns; the frames after them are still on the first beat.
    for (std::size_t i = 2; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].due, shown[1].due + int(i - 1) * kIntervalTicks) << i;

    // A still screen for a second, then a touch 5 ms into a wait: its frame is due at once.
    const std::vector<Turn> idle = repeat(60, {microseconds(200), false});
    play(pacer, time, idle);
    const Clock::time_point touch = time.now() + milliseconds(5);
    time.events.push_back(touch);
    shown = play(pacer, time, {{microseconds(200), false}, {milliseconds(3)}});
    EXPECT_EQ(shown[1].due, touch);
    EXPECT_EQ(shown[1].at, touch + milliseconds(3));

    // Input right after a frame was shown: the answer waits for the beat, never two frames
    // in quick succession.
    const Clock::time_point lastShown = shown[1].at;
    time.events.push_back(time.now() + milliseconds(1));
    shown = play(pacer, time, {{microseconds(200), false}, {milliseconds(1)}});
    EXPECT_GE(msBetween(lastShown, shown[1].at), kInterval * 1e3 - 0.01);
}

TEST(FramePacer, AClaimedVsyncIsBelievedUntilPresentsComeTooFast) {
    FakeTime time;
    engine::FramePacer pacer(kInterval, true, time);
    // A display's refresh: each present returns on the next one and the pacer never waits.
    std::vector<Shown> shown;
    for (int i = 0; i < 20; ++i) {
        pacer.frameDue();
        time.t += milliseconds(3);
        pacer.waitToPresent();
        time.t += milliseconds(13);  // the present waited for the refresh
        pacer.presented(time.now());
    }
    EXPECT_TRUE(pacer.pacedByVsync());
    EXPECT_EQ(time.sleeps, 0);
    // A driver that claims vsync but returns at once.
    play(pacer, time, repeat(8, {milliseconds(2)}));
    EXPECT_FALSE(pacer.pacedByVsync());
    EXPECT_TRUE(pacer.vsyncJustDropped());
    EXPECT_FALSE(pacer.vsyncJustDropped());
    shown = play(pacer, time, repeat(6, {milliseconds(2)}));
    for (double apart : intervalsMs(shown)) EXPECT_NEAR(apart, kInterval * 1e3, 0.01);
}

TEST(FramePacer, TheGameStepsByOneIntervalAFrameOnTimeAndKeepsUpWithTheScreenAfterALateOne) {
    // The window steps the game with a clock counting nanoseconds to each frame's due moment.
    FakeTime time;
    engine::FramePacer pacer(kInterval, false, time);
    engine::FrameClock gameClock(1000000000);
    std::vector<Turn> turns = repeat(4);
    turns.push_back({milliseconds(30)});
    const std::vector<Turn> after = repeat(3);
    turns.insert(turns.end(), after.begin(), after.end());
    std::vector<double> steps;
    std::vector<Clock::time_point> shownAt;
    double gameTime = 0;
    for (const Turn& turn : turns) {
        const Clock::time_point due = pacer.frameDue();
        const auto dueNs =
            std::chrono::duration_cast<std::chrono::nanoseconds>(due.time_since_epoch());
        steps.push_back(gameClock.tick(std::uint64_t(dueNs.count())));
        gameTime += steps.back();
        time.t += turn.work;
        pacer.waitToPresent();
        shownAt.push_back(time.now());
        time.t += kPresentCost;
        pacer.presented(time.now());
    }
    // (The first frame is due the moment the loop starts; it is late and sets the beat.)
    for (std::size_t i : {2, 3, 4, 6, 7}) EXPECT_NEAR(steps[i], kInterval, 1e-8) << i;
    // The frame after the late one makes up the time it was held up, so from then on each
    // frame shows the game as it is at the moment it reaches the screen.
    EXPECT_NEAR(steps[5], std::chrono::duration<double>(shownAt[4] - shownAt[3]).count(), 1e-8);
    EXPECT_NEAR(gameTime - steps[1],
                std::chrono::duration<double>(shownAt.back() - shownAt[1]).count(), 1e-5);
}

}  // namespace
