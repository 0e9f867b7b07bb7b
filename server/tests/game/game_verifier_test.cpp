// Rounds proved by the game's own code: a stop the bot played, recorded, then judged by the
// service's verifier as it stands and edited.
#include "game_verifier.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "secrets.h"

namespace pitcrew::server::testing {
namespace {

// One stop played headless by the autoplay bot; its replay file's text.
std::string botReplay() {
    static const std::string text = [] {
        const auto folder =
            std::filesystem::temp_directory_path() / ("pitcrew-server-replay-" + randomId());
        std::filesystem::create_directories(folder);
        const std::string command =
            std::string(PITCREW_GAME_BINARY) + " --headless --mute --autoplay 1 --settings " +
            (folder / "settings").string() + " --log " + (folder / "log").string();
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || entry.path().parent_path().filename() != "replays")
                continue;
            std::ifstream in(entry.path());
            std::stringstream buffer;
            buffer << in.rdbuf();
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
            return buffer.str();
        }
        ADD_FAILURE() << "the bot's stop left no replay in " << folder;
        return std::string();
    }();
    return text;
}

// `text` with its line starting with `key` replaced by `line`.
std::string withLine(const std::string& text, const std::string& key, const std::string& line) {
    std::istringstream in(text);
    std::string out, l;
    while (std::getline(in, l)) out += (l.rfind(key, 0) == 0 ? line : l) + "\n";
    return out;
}

TEST(GameVerifier, JudgesTheGamesOwnReplays) {
    const std::string replay = botReplay();
    ASSERT_FALSE(replay.empty());
    GameVerifier verifier(PITCREW_SERVER_ASSET_DIR);
    const ReplayCheck honest = verifier.check(replay);
    ASSERT_EQ(honest.outcome, ReplayCheck::Outcome::Finished) << honest.detail;
    EXPECT_FALSE(honest.claimDiffers);
    EXPECT_GT(honest.timeSeconds, 5.0);
    EXPECT_GT(honest.simulatedMs, std::int64_t(honest.timeSeconds * 1000));

    const ReplayCheck edited = verifier.check(withLine(replay, "times ", "times 1 1 1 1 1 1 1"));
    EXPECT_TRUE(edited.claimDiffers || edited.outcome != ReplayCheck::Outcome::Finished);
    EXPECT_EQ(verifier.check(withLine(replay, "build ", "build R0-000000000000")).outcome,
              ReplayCheck::Outcome::OtherBuild);
    EXPECT_EQ(verifier.check("not a replay").outcome, ReplayCheck::Outcome::Invalid);
    // The same stop with its touches cut off halfway does not end it.
    const std::string cut = replay.substr(0, replay.size() / 2);
    const ReplayCheck unfinished = verifier.check(cut.substr(0, cut.rfind('\n') + 1));
    EXPECT_NE(unfinished.outcome, ReplayCheck::Outcome::Finished);
}

}  // namespace
}  // namespace pitcrew::server::testing
