// A window keeps the Java machine's start for later and begins it once its first frame is
// up: the start runs once, on a thread of its own, and callers that come meanwhile wait for
// it. (One start per process: each test case runs in a process of its own under CTest.)
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/java_bridge.h"

namespace {

TEST(JavaStart, AKeptStartBegunInTheBackgroundRunsOnceOnItsOwnThreadAndIsWaitedFor) {
    std::atomic<int> starts{0};
    std::atomic<bool> onCallersThread{false}, finished{false};
    const std::thread::id caller = std::this_thread::get_id();
    engine::java::startWhenFirstNeeded([&]() -> void* {
        ++starts;
        onCallersThread = std::this_thread::get_id() == caller;
        // Long enough that the question below comes while the start is still running.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
        return nullptr;  // no runtime: the game plays on without multiplayer
    });
    EXPECT_EQ(starts, 0);  // kept, not run
    engine::java::beginKeptStartInBackground();
    engine::java::beginKeptStartInBackground();  // a second begin finds nothing kept

    EXPECT_FALSE(engine::java::isAvailable());  // waits for the start, which found no machine
    EXPECT_TRUE(finished);
    engine::java::waitForStart();
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(onCallersThread);
}

}  // namespace
