// A Java program loads libpitcrew.so and plays a multiplayer turn through its native entries,
// the way the phone's Java part drives the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "child_process.h"

namespace {

namespace fs = std::filesystem;

// $JAVA_HOME/bin/java, else whatever `java` the search path finds; empty when neither.
std::string javaLauncher() {
    const char* home = std::getenv("JAVA_HOME");
    if (home && *home && fs::exists(fs::path(home) / "bin" / "java"))
        return (fs::path(home) / "bin" / "java").string();
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        fs::path candidate = fs::path(dirs.substr(start, end - start)) / "java";
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return "";
}

TEST(JavaHost, PlaysAMultiplayerTurnThroughTheLibrary) {
    const std::string java = javaLauncher();
    // The build itself needs a JDK, so a missing launcher is a broken setup, not a reason to skip.
    ASSERT_FALSE(java.empty()) << "no Java launcher: set JAVA_HOME or put java on PATH";
    const fs::path build = fs::path(PITCREW_TEST_BINARY).parent_path();
    const fs::path library = build / "libpitcrew.so";
    const fs::path classes = build / "java-classes";
    ASSERT_TRUE(fs::exists(library)) << library << ": build the pitcrew_jni target";
    ASSERT_TRUE(fs::exists(classes)) << classes << ": build the java_classes target";
    const fs::path hostSource =
        fs::path(PITCREW_TEST_SOURCE_DIR) / "tests/java/com/tolbin/pitcrew/test/TestHost.java";
    const fs::path work =
        fs::temp_directory_path() / ("pitcrew_java_host_" + std::to_string(getpid()));
    fs::remove_all(work);

    ChildProcess host({java, "-cp", classes.string(), hostSource.string(), library.string(),
                       PITCREW_TEST_ASSET_DIR, work.string()});
    const std::string output = host.readAll();
    EXPECT_EQ(host.finish(), 0) << output;
    EXPECT_NE(output.find("TestHost: all checks passed"), std::string::npos) << output;
    // Every call into Java shows in the log.
    EXPECT_NE(output.find("java call: openAppWarp\n"), std::string::npos) << output;
    EXPECT_NE(output.find("java call: updateScore usr "), std::string::npos) << output;
    fs::remove_all(work);
}

// The manager alone: its match file, a null score, the order of its turn states and the
// failures of its worker's tasks (the program says which check failed).
TEST(JavaHost, TheManagerKeepsItsFileAndItsOrder) {
    const std::string java = javaLauncher();
    ASSERT_FALSE(java.empty()) << "no Java launcher: set JAVA_HOME or put java on PATH";
    const fs::path classes = fs::path(PITCREW_TEST_BINARY).parent_path() / "java-classes";
    const fs::path source =
        fs::path(PITCREW_TEST_SOURCE_DIR) / "tests/java/com/tolbin/pitcrew/test/ManagerCheck.java";
    const fs::path work =
        fs::temp_directory_path() / ("pitcrew_manager_check_" + std::to_string(getpid()));
    fs::remove_all(work);
    ChildProcess check({java, "-cp", classes.string(), source.string(), work.string()});
    const std::string output = check.readAll();
    EXPECT_EQ(check.finish(), 0) << output;
    EXPECT_NE(output.find("ManagerCheck: all checks passed"), std::string::npos) << output;
    fs::remove_all(work);
}

}  // namespace
