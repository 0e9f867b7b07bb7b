// The best-time table survives the game being killed at any moment, in the middle of a save
// included: a child process keeps entering new best times and saving, as the end of every
// stop does, and is killed with SIGKILL at random moments. After every kill the settings
// file loads as the table last saved or the one being saved, never a torn or empty one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/settings.h"
#include "state/shared_class.h"

namespace {

namespace fs = std::filesystem;
using Table = std::vector<float>;

constexpr float kEmpty = QRN_SharedClass::kEmptySlot;
constexpr int kSlots = QRN_SharedClass::kBestTimeSlots;
constexpr int kKills = 200;
// Saves are numbered from here down: save g stores the time kFirstTime - g steps, a new best
// each time, so the whole table follows from the best time alone. A step of 1/4096 s is exact
// in a float near 300 s, and a million saves stay above one frame.
constexpr float kFirstTime = 300.0f;
constexpr float kStep = 1.0f / 4096.0f;

float timeOfSave(std::int32_t g) {
    return kFirstTime - float(g) * kStep;
}

Table tableAfter(std::int32_t saves) {
    Table t(kSlots, kEmpty);
    for (std::int32_t i = 0; i < kSlots && i < saves; ++i) t[i] = timeOfSave(saves - i);
    return t;
}

Table loadedTable(const std::string& path) {
    engine::Settings::instance().open(path);
    QRN_SharedClass* shared = QRN_SharedClass::sharedInstance();
    shared->resetForTests();
    shared->loadValuesFromSaveFile();
    return Table(shared->bestTimes, shared->bestTimes + kSlots);
}

std::int32_t savesIn(const Table& t) {
    return t[0] == kEmpty ? 0 : std::int32_t(std::lround((kFirstTime - t[0]) / kStep));
}

// The game as the child runs it: load the table, then one stop after another, each a new
// best, saved as the frame after it would save it. Every save that has returned is reported
// on `report`.
[[noreturn]] void saveForever(const std::string& path, int report) {
    engine::setLogSink([](const std::string&) {});
    loadedTable(path);
    QRN_SharedClass* shared = QRN_SharedClass::sharedInstance();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (std::int32_t saves = savesIn(Table(shared->bestTimes, shared->bestTimes + kSlots));
         std::chrono::steady_clock::now() < giveUp;) {
        shared->addNewTimeToRecord(timeOfSave(saves + 1));
        if (!engine::Settings::instance().flush()) _exit(3);
        ++saves;
        if (write(report, &saves, sizeof saves) != sizeof saves) _exit(4);
    }
    _exit(0);
}

class SaveCrash : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/pitcrew-save-crash-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "settings.json").string();
        oldLog_ = engine::setLogSink([this](const std::string& line) { log_.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(oldLog_);
        engine::Settings::instance().clearInMemory();
        fs::remove_all(dir_);
    }

    fs::path dir_;
    std::string path_;
    std::vector<std::string> log_;
    engine::LogSink oldLog_;
};

TEST_F(SaveCrash, AKillAtAnyMomentLeavesTheLastTableOrTheNext) {
    std::mt19937 random(20240601);
    // The kill waits for a few saves of this child (none, now and then: it may land before
    // the first), then for a moment that falls anywhere in the saves that follow.
    std::uniform_int_distribution<int> savesFirst(0, 3), delayMicros(0, 3000);
    std::int32_t saved = 0;  // saves known to have returned
    std::int32_t awaited = 0;
    int killedMidway = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            saveForever(path_, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        std::int32_t reported = saved;
        for (int wait = savesFirst(random); wait > 0; --wait, ++awaited)
            ASSERT_EQ(read(pipeEnds[0], &reported, sizeof reported), ssize_t(sizeof reported));
        usleep(useconds_t(delayMicros(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;

        for (std::int32_t n; read(pipeEnds[0], &n, sizeof n) == sizeof n;) reported = n;
        close(pipeEnds[0]);

        log_.clear();
        const Table table = loadedTable(path_);
        const std::int32_t found = savesIn(table);
        for (const std::string& line : log_)
            EXPECT_NE(line.rfind("settings ", 0), 0u) << "the store complained: " << line;
        ASSERT_TRUE(found == reported || found == reported + 1)
            << "saves reported " << reported << ", file holds " << found;
        ASSERT_EQ(table, tableAfter(found)) << "a torn table";
        if (saved > 0) {
            ASSERT_TRUE(QRN_SharedClass::sharedInstance()->hasSavedRecords);
        }
        killedMidway += found == reported + 1;
        saved = found;
    }
    EXPECT_GE(saved, awaited);
    RecordProperty("kills landing after a rename, before its report", killedMidway);

    // Saves cut short leave nothing behind beside the settings file.
    std::vector<std::string> litter;
    for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path().filename() != "settings.json") litter.push_back(entry.path().string());
    EXPECT_TRUE(litter.empty()) << litter.size() << " stray files, e.g. " << litter.front();
}

}  // namespace
