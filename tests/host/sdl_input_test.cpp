/*
 * Feeds made-up SDL events to the touch translator and made-up times to the frame clock, so no
 * window or input device is needed. The helpers build one event each, and play() sends a list of
 * them through a single translator, comparing each answer with the expected touch. The translator
 * remembers which touches are down, so the order of the steps matters.
 */
#include "engine/backend/sdl_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/frame_clock.h"

namespace {

using engine::SdlTouchInput;
using engine::TouchPhase;

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    // Zeroes the whole event, so the fields not set below have a known value.
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// An event to send and the touch expected back. When touches is false, the fields after it are not
// compared.
struct Step {
    SDL_Event event;
    bool touches;
    TouchPhase phase;
    int id;
    float x, y;
};

// A 480 x 320 window drawn at twice the density: every window coordinate doubles.
void play(const std::vector<Step>& steps) {
    SdlTouchInput input;
    input.setSizes(480, 320, 960, 640);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const Step& s = steps[i];
        std::optional<engine::TouchEvent> t = input.translate(s.event);
        ASSERT_EQ(t.has_value(), s.touches);
        if (!t) continue;
        EXPECT_EQ(t->phase, s.phase);
        EXPECT_EQ(t->point.id, s.id);
        EXPECT_FLOAT_EQ(t->point.x, s.x);
        EXPECT_FLOAT_EQ(t->point.y, s.y);
    }
}

// Movement counts only while the left button is held, and a second release without a press gives
// nothing.
TEST(SdlTouchInput, MouseIsTouchZeroInOutputPixels) {
    play({
        {mouseMotion(5, 5), false, {}, 0, 0, 0},  // hovering is no touch
        {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), true, TouchPhase::Began, 0, 20, 40},
        {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT), false, {}, 0, 0, 0},
        {mouseMotion(100, 50), true, TouchPhase::Moved, 0, 200, 100},
        {mouseButton(SDL_MOUSEBUTTONUP, 120, 60), true, TouchPhase::Ended, 0, 240, 120},
        {mouseMotion(130, 70), false, {}, 0, 0, 0},
        {mouseButton(SDL_MOUSEBUTTONUP, 120, 60), false, {}, 0, 0, 0},
    });
}

// A finger takes the lowest free id from 1 up, and the mouse keeps 0. SDL's fingers 77 and 5
// become 1 and 2; once 77 lifts, finger 9 gets 1 while 2 is still down.
TEST(SdlTouchInput, FingersGetTheirOwnIdsAndMouseEchoesAreIgnored) {
    play({
        {finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), true, TouchPhase::Began, 1, 480, 160},
        {mouseButton(SDL_MOUSEBUTTONDOWN, 240, 80, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
         false,
         {},
         0,
         0,
         0},
        {mouseMotion(240, 80, SDL_TOUCH_MOUSEID), false, {}, 0, 0, 0},
        {finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f), true, TouchPhase::Began, 2, 96, 64},
        {finger(SDL_FINGERMOTION, 77, 1, 1), true, TouchPhase::Moved, 1, 960, 640},
        {finger(SDL_FINGERUP, 77, 1, 1), true, TouchPhase::Ended, 1, 960, 640},
        {finger(SDL_FINGERMOTION, 77, 0, 0), false, {}, 0, 0, 0},             // already up
        {finger(SDL_FINGERDOWN, 9, 0, 0), true, TouchPhase::Began, 1, 0, 0},  // id 1 is free
        {mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1), true, TouchPhase::Began, 0, 2, 2},
    });
}

// A release that arrives after forgetAll() must give no touch, since its press is no longer known.
TEST(SdlTouchInput, ForgetAllDropsTouchesStillDown) {
    SdlTouchInput input;
    input.setSizes(960, 640, 960, 640);
    input.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1));
    input.translate(finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f));
    ASSERT_TRUE(input.anyDown());
    input.forgetAll();
    EXPECT_FALSE(input.anyDown());
    EXPECT_FALSE(input.translate(mouseButton(SDL_MOUSEBUTTONUP, 1, 1)));
    EXPECT_FALSE(input.translate(finger(SDL_FINGERUP, 4, 0.5f, 0.5f)));
}

TEST(FrameClock, MeasuresClampsAndSkipsTimeAway) {
    // 1000 ticks make a second and 0.25 s is the longest step. From 5000 to 5016 is 16 ticks, or
    // 0.016 s; from 5050 to 9000 is 3.95 s, which comes back as 0.25.
    engine::FrameClock clock(1000, 0.25);
    const struct {
        bool restartFirst;
        std::uint64_t now;
        double dt;
    } ticks[] = {
        {false, 5000, 0},  // the first frame has nothing to measure
        {false, 5016, 0.016},  {false, 5050, 0.034}, {false, 9000, 0.25},  // a stall is cut short
        {true, 60000, 0},  // back from the background: the time away does not count
        {false, 60017, 0.017},
    };
    for (const auto& t : ticks) {
        // The tick after a restart counts as a first one: 60000 gives 0, and 60017 then measures
        // 17 ticks from it.
        if (t.restartFirst) clock.restart();
        EXPECT_NEAR(clock.tick(t.now), t.dt, 1e-9) << t.now;
    }
}

}  // namespace
