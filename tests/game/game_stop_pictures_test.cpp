// Every picture a stop shows is handed to the decoding threads ahead of the frame that needs
// it: entered through the loading screen and played to its end, a stop starts no picture
// load of its own.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "game_scenario.h"

namespace pitcrew::test {
namespace {

// The drive-out and the results, with room to spare.
constexpr int kFramesToTheEnd = 60 * 5;

TEST(StopPictures, AStopPlayedToTheEndFindsEveryPictureDecodedAhead) {
    for (bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "normal stop");
        GameScenario s(tutorial, GameScenario::ThroughLoadingScreen{});
        const engine::TextureCache& cache = engine::TextureCache::instance();
        const std::uint64_t loads = cache.loadsOnDemand();
        if (tutorial) {
            ASSERT_NO_FATAL_FAILURE(s.playGuidedFirstSide());
        } else {
            ASSERT_NO_FATAL_FAILURE(s.playFirstSide());
        }
        ASSERT_NO_FATAL_FAILURE(s.playSecondSideUntilWindshield());
        ASSERT_NO_FATAL_FAILURE(s.wipeWindshield());
        ASSERT_NO_FATAL_FAILURE(s.pressDropJack());
        s.frames(kFramesToTheEnd);
        EXPECT_GE(s.timesLogged("Display results"), 1);
        EXPECT_EQ(cache.loadsOnDemand(), loads);
    }
}

}  // namespace
}  // namespace pitcrew::test
