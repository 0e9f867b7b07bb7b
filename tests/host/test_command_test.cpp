// The test command configures every build folder it uses itself: a folder the play command
// configured (tests off) must not make it a run without tests that still succeeds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string cacheValue(const fs::path& build, const std::string& key) {
    std::ifstream cache(build / "CMakeCache.txt");
    for (std::string line; std::getline(cache, line);)
        if (line.rfind(key + ":", 0) == 0) return line.substr(line.find('=') + 1);
    return "";
}

TEST(TestCommand, PutsBackTheTestsTheFolderHadSwitchedOff) {
    const fs::path build =
        fs::temp_directory_path() / ("pitcrew_test_command_" + std::to_string(getpid()));
    fs::remove_all(build);
    const std::string scripts = std::string(PITCREW_TEST_SOURCE_DIR) + "/scripts";
    // As the play command leaves it, then as the test command configures it.
    const std::string play = "cmake -S " + std::string(PITCREW_TEST_SOURCE_DIR) + " -B " +
                             build.string() +
                             " -DPITCREW_BUILD_TESTS=OFF -DPITCREW_BUILD_BENCH=OFF > /dev/null";
    ASSERT_EQ(std::system(play.c_str()), 0);
    ASSERT_EQ(cacheValue(build, "PITCREW_BUILD_TESTS"), "OFF");
    const std::string test = "bash -c 'source " + scripts + "/common.sh && configure_for_tests " +
                             build.string() + " -DPITCREW_BUILD_BENCH=OFF' > /dev/null";
    ASSERT_EQ(std::system(test.c_str()), 0);
    EXPECT_EQ(cacheValue(build, "PITCREW_BUILD_TESTS"), "ON");
    EXPECT_EQ(cacheValue(build, "PITCREW_SANITIZE"), "OFF");
    fs::remove_all(build);
}

}  // namespace
