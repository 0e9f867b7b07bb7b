// A Java program loads libpitcrew.so and plays a multiplayer turn through its native entries,
// the way the phone's Java part drives the game.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string output;  // standard output and error, interleaved
};

Outcome run(const std::vector<std::string>& argv) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    Outcome outcome;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        outcome.output.append(buffer, std::size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    return outcome;
}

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
    if (java.empty()) GTEST_SKIP() << "no Java launcher: set JAVA_HOME or put java on PATH";
    const fs::path build = fs::path(PITCREW_TEST_BINARY).parent_path();
    const fs::path library = build / "libpitcrew.so";
    const fs::path classes = build / "java-classes";
    ASSERT_TRUE(fs::exists(library)) << library << ": build the pitcrew_jni target";
    ASSERT_TRUE(fs::exists(classes)) << classes << ": build the java_classes target";
    const fs::path host =
        fs::path(PITCREW_TEST_SOURCE_DIR) / "tests/java/com/tolbin/pitcrew/test/TestHost.java";
    const fs::path work =
        fs::temp_directory_path() / ("pitcrew_java_host_" + std::to_string(getpid()));
    fs::remove_all(work);

    const Outcome outcome = run({java, "-cp", classes.string(), host.string(), library.string(),
                                 PITCREW_TEST_ASSET_DIR, work.string()});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("TestHost: all checks passed"), std::string::npos)
        << outcome.output;
    // Every call into Java is in the log, the score with the time text the screen showed.
    EXPECT_NE(outcome.output.find("java call: openAppWarp\n"), std::string::npos);
    EXPECT_NE(outcome.output.find("java call: updateScore usr "), std::string::npos);
    fs::remove_all(work);
}

}  // namespace
