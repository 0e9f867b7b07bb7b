#include <gtest/gtest.h>

#include "engine/backend/sdl_resources.h"

// Pictures and system-font labels are read the way the SDL host reads them.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::installSdlResourceHooks();
    return RUN_ALL_TESTS();
}
