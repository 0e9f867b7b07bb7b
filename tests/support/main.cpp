#include <gtest/gtest.h>

#include "engine/backend/sdl_resources.h"

// Every suite reads pictures and system fonts the way the desktop host does.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::installSdlResourceHooks();
    return RUN_ALL_TESTS();
}
