// Whole stops played through touches with every frame drawn both ways on SDL's software
// renderer: only where it changed, over the frame kept from before, and whole. Every pixel of
// every frame must agree.
#include <gtest/gtest.h>

#include "engine/backend/damage_check.h"
#include "engine/engine.h"
#include "game_scenario.h"

namespace pitcrew::test {
namespace {

TEST(DamageStop, EveryFrameOfAPlayedStopIsTheWholeFramePixelForPixel) {
    for (const bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "normal stop");
        engine::DamageCheck check(960, 640);
        GameScenario s(tutorial, GameScenario::ThroughLoadingScreen{});
        engine::Director::instance().setRenderer(&check);
        if (tutorial)
            ASSERT_NO_FATAL_FAILURE(s.playGuidedFirstSide());
        else
            ASSERT_NO_FATAL_FAILURE(s.playWholeStop());
        s.frames(90);  // the drive-out and what follows
        engine::Director::instance().setRenderer(nullptr);
        EXPECT_EQ(check.framesDiffering(), 0u) << "first at frame " << check.firstDifferingFrame()
                                               << ": " << check.firstDifferingPixels() << " pixels";
        // Most of a stop changes a small part of the screen a frame.
        EXPECT_GT(check.framesDrawnInPart(), check.framesCompared() / 2);
    }
}

}  // namespace
}  // namespace pitcrew::test
