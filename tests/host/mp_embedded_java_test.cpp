// The desktop host runs the multiplayer manager in a Java machine of its own: a script asks
// for a random opponent and the manager's turn state comes back from the manager's thread;
// a `turn` line goes the same way from a thread of the script runner.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kMultiplayerButtonTag = 15;
// The manager answers on its own time; this much wall-clock time is plenty.
constexpr auto kPatience = std::chrono::seconds(20);

class EmbeddedJava : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/pitcrew-mp-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The game's log, then what else went to standard error (the Java side's lines).
    std::string log() const {
        std::stringstream text;
        for (const char* name : {"log.txt", "stderr.txt"})
            text << std::ifstream(dir_ / name).rdbuf();
        return text.str();
    }

    fs::path dir_;
};

// The game's answer to `state`; an empty object when it gave none (it died, say).
json stateOf(ChildProcess& game) {
    game.send("state");
    json state = json::parse(game.readLine(), nullptr, false);
    return state.is_discarded() ? json::object() : state;
}

void tapCentreOf(ChildProcess& game, const json& box) {
    const float x = box.at("x").get<float>() + box.at("w").get<float>() / 2;
    const float y = box.at("y").get<float>() + box.at("h").get<float>() / 2;
    game.send("tap " + std::to_string(x) + " " + std::to_string(y));
}

// pitcrew headless on standard input, with this test's settings and log files.
std::vector<std::string> gameArgs(const fs::path& dir) {
    return {PITCREW_TEST_BINARY,
            "--headless",
            "--script",
            "-",
            "--assets",
            PITCREW_TEST_ASSET_DIR,
            "--settings",
            (dir / "settings.json").string(),
            "--log",
            (dir / "log.txt").string()};
}

// From the main menu to the match screen, then the random-player button.
void askForARandomPlayer(ChildProcess& game) {
    game.send("wait 5");
    const json state = stateOf(game);
    ASSERT_EQ(state.value("scene", ""), "QRN_MainMenuOrvek");
    for (const auto& item : state.at("menus"))
        if (item.at("tag") == kMultiplayerButtonTag) tapCentreOf(game, item.at("box"));
    game.send("frames 2");
    ASSERT_EQ(stateOf(game).value("scene", ""), "QRN_Multiplayer");
    game.send("tap 480 420");  // the random-player button
}

// Frames until the manager's answer shows Pit Now (or `gaveUp` says the call was not made);
// the last state.
json untilPitNow(ChildProcess& game, const std::function<bool()>& gaveUp) {
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    json state;
    do {
        game.send("frames 1");
        state = stateOf(game);
        if (state["multiplayer"].value("pitNowVisible", false) || gaveUp()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < giveUp);
    return state;
}

TEST_F(EmbeddedJava, TurnStatesReachTheMatchScreenFromOtherThreads) {
    ChildProcess game(gameArgs(dir_),
                      {{"PITCREW_MATCH_FILE", (dir_ / "match.properties").string()}},
                      (dir_ / "stderr.txt").string());
    ASSERT_NO_FATAL_FAILURE(askForARandomPlayer(game)) << log();
    // Without a Java machine the call is not made, and no answer will ever come.
    json state = untilPitNow(game, [this] {
        return log().find("java call: openAppWarp (not made") != std::string::npos;
    });
    const json match = state["multiplayer"];
    ASSERT_TRUE(match.value("pitNowVisible", false)) << log();
    EXPECT_EQ(match.value("opponentName", ""), "Speedy Sam");
    EXPECT_FALSE(match.value("selectionVisible", true));

    // The opponent's turn, as the manager would send it: the rows change, Pit Now stays.
    game.send(R"(turn ["local-player", "bot-speedy-sam", "  48.125", "0", "0", "0", "0",)"
              R"( "  51.500", "0", "0", "0", "0", "bot-speedy-sam", "You", "Speedy Sam"])");
    game.send("frames 1");
    state = stateOf(game);
    EXPECT_EQ(state["multiplayer"]["rows"][0], (json{{"own", "  48.125"}, {"opp", "  51.500"}}));
    EXPECT_TRUE(state["multiplayer"].value("pitNowVisible", false));
    EXPECT_EQ(state["settings"].value("myScore1", ""), "  48.125");

    EXPECT_EQ(game.finish(), 0) << log();
    EXPECT_NE(log().find("java call: openAppWarp\n"), std::string::npos) << log();
    EXPECT_EQ(log().find("multiplayer unavailable"), std::string::npos) << log();
}

// The match file lives beside the settings file; a damaged one is kept aside, and the
// manager says so in the game's own log. The Java machine leaves nothing in /tmp.
TEST_F(EmbeddedJava, TheMatchFileSitsBesideTheSettingsAndSpeaksInTheGamesLog) {
    const std::string damaged = "kind=random\n";
    std::ofstream(dir_ / "match.properties") << damaged;
    ChildProcess game(gameArgs(dir_), {}, (dir_ / "stderr.txt").string());
    ASSERT_NO_FATAL_FAILURE(askForARandomPlayer(game)) << log();
    json state = untilPitNow(game, [] { return false; });
    ASSERT_TRUE(state["multiplayer"].value("pitNowVisible", false)) << log();
    // While the machine runs: no performance-data file and no attach socket of this process.
    const std::string pid = std::to_string(game.pid());
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_NE(name, ".java_pid" + pid);
        if (name.rfind("hsperfdata_", 0) == 0) {
            EXPECT_FALSE(fs::exists(entry.path() / pid)) << name;
        }
    }
    EXPECT_EQ(game.finish(), 0) << log();

    const fs::path match = dir_ / "match.properties";
    std::stringstream aside;
    aside << std::ifstream(dir_ / "match.properties.corrupt").rdbuf();
    EXPECT_EQ(aside.str(), damaged);
    std::stringstream gameLog;
    gameLog << std::ifstream(dir_ / "log.txt").rdbuf();
    EXPECT_NE(gameLog.str().find("AppWarpManager: match " + match.string() +
                                 ": no localId; moved to " + match.string() + ".corrupt"),
              std::string::npos)
        << log();
    EXPECT_TRUE(fs::exists(match));
}

// Another copy of the game saving its match holds the match file's lock while its temporary
// file is there: this copy, loading the match meanwhile, leaves that temporary alone.
TEST_F(EmbeddedJava, AnotherCopysTemporaryMatchFileIsLeftAloneWhileItHoldsTheLock) {
    const int lockFile = ::open((dir_ / ".match.properties.lock").c_str(), O_CREAT | O_RDWR, 0644);
    ASSERT_GE(lockFile, 0);
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(lockFile, F_SETLK, &whole), 0);  // the lock Java's FileChannel takes
    const fs::path saving = dir_ / ".match.properties.tmp-123456789";
    std::ofstream(saving) << "half of the other copy's match";

    ChildProcess game(gameArgs(dir_), {}, (dir_ / "stderr.txt").string());
    ASSERT_NO_FATAL_FAILURE(askForARandomPlayer(game)) << log();
    untilPitNow(game, [] { return false; });
    EXPECT_TRUE(fs::exists(saving)) << "the other copy's temporary file was removed";
    EXPECT_NE(log().find("another copy of the game keeps its lock"), std::string::npos) << log();
    ::close(lockFile);
    EXPECT_EQ(game.finish(), 0) << log();
}

// A Java call that ran and threw is said once, as what it was (not also as a call not made),
// on one line whatever the exception's message holds.
TEST_F(EmbeddedJava, ACallThatThrewIsOneLineSayingSo) {
    ChildProcess game(gameArgs(dir_), {{"PITCREW_JAVA_CLASSES", PITCREW_THROWING_JAVA_CLASSES}},
                      (dir_ / "stderr.txt").string());
    ASSERT_NO_FATAL_FAILURE(askForARandomPlayer(game)) << log();
    game.send("frames 2");
    game.send("tap 480 170");  // the friends button
    game.send("frames 2");
    EXPECT_EQ(stateOf(game).value("scene", ""), "QRN_Multiplayer") << log();
    EXPECT_EQ(game.finish(), 0) << log();
    std::vector<std::string> said;
    std::istringstream lines(log());
    for (std::string line; std::getline(lines, line);)
        if (line.find("java call: open") != std::string::npos) said.push_back(line);
    ASSERT_EQ(said.size(), 2u) << log();
    EXPECT_EQ(said[0],
              "java call: openAppWarp (made, and it threw java.lang.IllegalStateException: no "
              "service here)");
    EXPECT_EQ(said[1],
              "java call: openFacebook (made, and it threw java.lang.IllegalStateException: no "
              "friends\\njava call: openFacebook)");
}

}  // namespace
