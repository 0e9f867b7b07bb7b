// The game ended by a signal (a logout, Ctrl-C, `kill`) right after a stop keeps that stop:
// the save the stop made is written before the process ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <nlohmann/json.hpp>
#include <string>

#include "child_process.h"
#include "pitcrew_run.h"
#include "state/shared_class.h"

namespace {

using reliability::PitcrewRun;
using reliability::slurp;

TEST(ExitSignals, AStopJustFinishedIsSavedBeforeASignalEndsTheGame) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        for (int run = 0; run < 3; ++run) {
            SCOPED_TRACE("signal " + std::to_string(signal) + ", run " + std::to_string(run));
            PitcrewRun game;
            const std::string log = (game.dir() / "log.txt").string();
            ChildProcess child(
                {PITCREW_TEST_BINARY, "--headless", "--settings", game.settingsPath().string(),
                 "--assets", PITCREW_TEST_ASSET_DIR, "--log", log, "--autoplay", "5"},
                headlessEnvironment(), (game.dir() / "stderr.txt").string());
            // "stop 1: total   21.733 | first side ..." once the results are up.
            const std::string line = child.readLine();
            ASSERT_EQ(line.rfind("stop 1: total ", 0), 0u) << line;
            ASSERT_EQ(kill(child.pid(), signal), 0);
            EXPECT_EQ(child.finish(), 128 + signal) << "ended by the signal itself";

            const std::string total = line.substr(14, line.find(" |") - 14);
            const auto saved = nlohmann::json::parse(slurp(game.settingsPath()), nullptr, false);
            ASSERT_TRUE(saved.is_object()) << "no settings file";
            ASSERT_TRUE(saved.contains("bestTime0")) << saved.dump();
            EXPECT_EQ(QRN_SharedClass::convertToTime(saved["bestTime0"].get<float>()), total);
            EXPECT_NE(slurp(log).find("ended by signal " + std::to_string(signal)),
                      std::string::npos);
        }
    }
}

}  // namespace
