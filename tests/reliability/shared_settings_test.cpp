// Copies of the game that share one settings file, finishing stops at the same moment: every
// copy's time is in the best-time table and the drill's three afterwards (equal times
// included), and every key any copy wrote is still there.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/settings.h"
#include "state/drill_records.h"
#include "state/shared_class.h"

namespace {

namespace fs = std::filesystem;

// One stop finished by a copy of the game: launch (load the table), wait for the start
// signal, enter the time and save as the end of a stop does.
[[noreturn]] void finishAStop(const std::string& path, int startSignal, float time, int copy) {
    engine::setLogSink([](const std::string&) {});
    engine::Settings& settings = engine::Settings::instance();
    settings.open(path);
    QRN_SharedClass* shared = QRN_SharedClass::sharedInstance();
    shared->resetForTests();
    shared->loadValuesFromSaveFile();
    char go;
    if (read(startSignal, &go, 1) != 0) _exit(2);  // the parent closes its end: all start
    shared->addNewTimeToRecord(time);
    pitcrew::addDrillTime(pitcrew::Drill::Gas, time);
    settings.setString("copy" + std::to_string(copy), "was here");
    _exit(settings.flush() ? 0 : 3);
}

TEST(SharedSettings, StopsFinishedByCopiesAtOnceAllEnterTheTable) {
    char pattern[] = "/tmp/pitcrew-shared-settings-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const std::string path = (dir / "settings.json").string();
    const std::vector<float> times = {41.5f, 38.25f, 38.25f, 55.0f, 12.75f, 60.5f, 40.0f};

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove(path);
        int signal[2];
        ASSERT_EQ(pipe(signal), 0);
        std::vector<pid_t> copies;
        for (std::size_t i = 0; i < times.size(); ++i) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(signal[1]);
                finishAStop(path, signal[0], times[i], int(i));
            }
            copies.push_back(child);
        }
        close(signal[0]);
        close(signal[1]);
        for (pid_t child : copies) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        }

        engine::Settings& settings = engine::Settings::instance();
        settings.open(path);
        QRN_SharedClass* shared = QRN_SharedClass::sharedInstance();
        shared->resetForTests();
        shared->loadValuesFromSaveFile();
        std::vector<float> expected = times;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(std::vector<float>(shared->bestTimes, shared->bestTimes + 7), expected);
        expected.resize(pitcrew::kDrillBestSlots);
        const pitcrew::DrillBest drill = pitcrew::loadDrillBest(pitcrew::Drill::Gas);
        EXPECT_EQ(std::vector<float>(drill.begin(), drill.end()), expected) << "the drill's three";
        for (std::size_t i = 0; i < times.size(); ++i)
            EXPECT_EQ(settings.getString("copy" + std::to_string(i)), "was here") << i;
        settings.open("");
    }
    fs::remove_all(dir);
}

// A copy that finishes a stop after another copy stored a time takes the merged table (both
// times) as its own, not only its older table with its new time.
TEST(SharedSettings, TheTableASaveWroteBecomesThisCopysTable) {
    char pattern[] = "/tmp/pitcrew-shared-settings-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const std::string path = (dir / "settings.json").string();
    engine::LogSink old = engine::setLogSink([](const std::string&) {});
    engine::Settings& settings = engine::Settings::instance();
    settings.open(path);
    QRN_SharedClass* shared = QRN_SharedClass::sharedInstance();
    shared->resetForTests();
    shared->loadValuesFromSaveFile();

    // The other copy's save, while this one plays.
    {
        engine::Settings other;
        other.open(path);
        other.setBool("bHasSavedRecords", true);
        other.setFloat("bestTime0", 5.5f);
        ASSERT_TRUE(other.flush());
    }
    shared->addNewTimeToRecord(9.25f);
    ASSERT_TRUE(settings.flush());
    const float e = QRN_SharedClass::kEmptySlot;
    EXPECT_EQ(std::vector<float>(shared->bestTimes, shared->bestTimes + 7),
              (std::vector<float>{5.5f, 9.25f, e, e, e, e, e}));
    settings.open("");
    engine::setLogSink(old);
    fs::remove_all(dir);
}

}  // namespace
