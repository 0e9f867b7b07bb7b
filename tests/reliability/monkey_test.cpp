// The monkey over the whole game, seed by seed; see monkey.h for what it does and checks.
#include "monkey.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

namespace {

// 60 frames make a simulated second, so three minutes are 10800 frames a seed.
constexpr int kFramesPerMinute = 60 * 60;
constexpr int kMinutesPerSeed = 3;
constexpr std::uint64_t kSeeds[] = {1, 2, 3, 4, 5};

// The process id keeps runs side by side from sharing a file; `name` keeps the plays of one run
// apart.
std::string settingsFileFor(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("pitcrew-monkey-" + std::to_string(getpid()) + "-" + name + ".json"))
        .string();
}

// Removing the file first keeps settings left by an earlier play out of this one. The Monkey is a
// temporary, gone before the second remove.
reliability::MonkeyReport play(std::uint64_t seed, int frames, const std::string& name) {
    const std::string settings = settingsFileFor(name);
    std::filesystem::remove(settings);
    reliability::MonkeyReport report = reliability::Monkey(seed, settings).play(frames);
    std::filesystem::remove(settings);
    return report;
}

// Each seed its own walk; together they visit every screen.
TEST(Monkey, FiveSeedsOfThreeSimulatedMinutesBreakNoRuleAndVisitEveryScreen) {
    std::set<std::string> visited;
    for (std::uint64_t seed : kSeeds) {
        const auto report = play(seed, kMinutesPerSeed * kFramesPerMinute, "seed");
        // EXPECT, not ASSERT, so the seeds after a failing one still run.
        EXPECT_EQ(report.failure, "") << "seed " << seed;
        std::string screens;
        for (const std::string& s : report.screens) screens += s + " ";
        std::printf("seed %llu: %d touches, %d turn states, %d stops to results, %d launches; %s\n",
                    static_cast<unsigned long long>(seed), report.touches, report.turnStates,
                    report.stopsFinished, report.launches, screens.c_str());
        visited.insert(report.screens.begin(), report.screens.end());
        EXPECT_GT(report.launches, 0);
    }
    // Three of these are no scenes: Monkey::check() adds "tutorial stop", "results" and
    // "multiplayer turn" itself.
    for (const char* screen :
         {"SplashScene", "QRN_MainMenuOrvek", "QRN_RecordsOrvek", "QRN_AboutOrvek", "QRN_Loading",
          "QRN_SingleInGame", "tutorial stop", "results", "QRN_Multiplayer", "multiplayer turn"})
        EXPECT_TRUE(visited.count(screen)) << screen << " was never visited";
}

TEST(Monkey, TheSameSeedPlaysTheSameWay) {
    const auto first = play(kSeeds[0], kFramesPerMinute, "first");
    const auto second = play(kSeeds[0], kFramesPerMinute, "second");
    // Checked before the comparison: equal digests of a walk that broke a rule would prove little.
    ASSERT_EQ(first.failure, "");
    EXPECT_EQ(first.digest, second.digest);
    EXPECT_EQ(first.touches, second.touches);
    // Another seed must differ, or a digest that never changes would pass the test.
    EXPECT_NE(play(kSeeds[1], kFramesPerMinute, "other").digest, first.digest);
}

}  // namespace
