// Replays: how big a stop's replay is, and what checking one costs a server that runs
// `pitcrew --verify` on every time sent to it (a process a stop), and a service that links the
// verifier and checks replays one after another in one process.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cases/cases.h"
#include "cases/report_helpers.h"
#include "child_process.h"
#include "game/single_in_game.h"
#include "harness/game_probe.h"
#include "harness/game_session.h"
#include "harness/moments.h"
#include "harness/stopwatch.h"
#include "replay/replay.h"
#include "replay/replay_shelf.h"
#include "replay_verifier.h"

namespace cases {

namespace {

using bench::GameSession;
namespace probe = bench::probe;

// Every stop recorded so far, as the text a player's game would send.
std::vector<std::string>& recordedStops() {
    static std::vector<std::string> stops;
    return stops;
}

// Where a finger grabs the gas can now, kept inside the screen.
engine::Vec2 gasCanPoint(const QRN_SingleInGame& game) {
    for (const auto& task : game.tasksArray) {
        if (task->taskType != kPitTaskGas) continue;
        const engine::Vec2 world = task->getParent()->convertToWorldSpace(task->getPosition());
        return {std::clamp(world.x, 20.0f, 940.0f), std::clamp(world.y, 20.0f, 620.0f)};
    }
    return {480, 320};
}

// A clumsy crew while the bot waits: taps on the empty pit lane, then the gas can carried off
// and dropped where it does nothing; then the bot goes on from there. False when the stop was
// left (a tap landed on a button).
bool makeMistakes(GameSession& session) {
    const engine::Vec2 misses[] = {{480, 40}, {880, 60}, {80, 60}};
    for (const engine::Vec2& p : misses) {
        session.fingerDown(p);
        session.runFrames(4);
        session.fingerUp(p);
        session.runFrames(8);
    }
    if (const QRN_SingleInGame* game = probe::game()) {
        const engine::Vec2 can = gasCanPoint(*game);
        session.fingerDown(can);
        for (int i = 1; i <= 12; ++i) {
            session.runFrames(1);
            session.fingerMove(can + engine::Vec2(-12.5f * i, -12.5f * i));
        }
        session.runFrames(1);
        session.fingerUp(can + engine::Vec2(-150, -150));
        session.runFrames(20);
    }
    // The bot plans from the stop as it is now.
    session.newBot();
    return probe::game() != nullptr;
}

// Plays the next stop to its results, with `clumsiness` rounds of mistakes on each side (none:
// the bot alone), and returns its replay's text; empty when the stop did not end.
std::string playAndRecord(int clumsiness) {
    GameSession& session = GameSession::instance();
    session.setBotPlaying(true);
    if (!bench::moments::nextStopScene()) return {};
    if (clumsiness > 0) {
        if (!session.runUntil([] { return probe::game() && probe::game()->bPitStarted; }, 60 * 30))
            return {};
        session.setBotPlaying(false);
        for (int i = 0; i < clumsiness; ++i)
            if (!makeMistakes(session)) return {};
        session.setBotPlaying(true);
        if (!bench::moments::secondSide()) return {};
        session.setBotPlaying(false);
        for (int i = 0; i < clumsiness; ++i)
            if (!makeMistakes(session)) return {};
        session.setBotPlaying(true);
    }
    if (!bench::moments::results()) return {};
    const QRN_SingleInGame* game = probe::game();
    if (!game || !game->isReplayFinished() || !pitcrew::lastReplay()) return {};
    return pitcrew::writeReplay(*pitcrew::lastReplay());
}

std::uint32_t stepsOf(const std::string& text) {
    pitcrew::Replay replay;
    std::string error;
    return pitcrew::parseReplay(text, &replay, &error) ? replay.steps : 0;
}

struct ChildVerify {
    int code = -1;
    double cpuSeconds = 0;
    double peakBytes = 0;
};

ChildVerify verifyInChild(const std::string& text) {
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("pitcrew-bench-verify-" + std::to_string(getpid()) + ".replay"))
                                 .string();
    std::ofstream(file, std::ios::binary) << text;
    ChildProcess host({PITCREW_BENCH_HOST, "--verify", file, "--assets", PITCREW_BENCH_ASSET_DIR},
                      headlessEnvironment(), "", ChildStreams::Discarded);
    struct rusage usage {};
    ChildVerify v;
    v.code = host.finish(&usage);
    std::filesystem::remove(file);
    v.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    v.peakBytes = double(usage.ru_maxrss) * 1024;  // Linux reports kilobytes
    return v;
}

double peakResidentBytes() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024;
}

}  // namespace

// One stop an iteration, played by the bot (the first ones) or with fingers that miss (the
// last `kMistakeStops`), recorded, then verified by a `pitcrew --verify` of its own.
void replayVerifiedInChild(benchmark::State& state) {
    constexpr int kMistakeStops = 2;
    std::vector<double> bytes, botBytes, mistakeBytes, cpu, peak, stepsPerSecond;
    int played = 0;
    for (auto _ : state) {
        // The last stops: one round of mistakes a side, then two.
        const int clumsiness =
            std::max<int>(0, played + kMistakeStops + 1 - int(state.max_iterations));
        const bool withMistakes = clumsiness > 0;
        ++played;
        const std::string text = playAndRecord(clumsiness);
        if (text.empty()) {
            state.SkipWithError("the stop did not end with a replay");
            return;
        }
        const ChildVerify v = verifyInChild(text);
        if (v.code != 0) {
            state.SkipWithError("pitcrew --verify did not find the recorded times");
            return;
        }
        recordedStops().push_back(text);
        state.SetIterationTime(v.cpuSeconds);
        bytes.push_back(double(text.size()));
        (withMistakes ? mistakeBytes : botBytes).push_back(double(text.size()));
        cpu.push_back(v.cpuSeconds);
        peak.push_back(v.peakBytes);
        if (v.cpuSeconds > 0) stepsPerSecond.push_back(stepsOf(text) / v.cpuSeconds);
    }
    reportSpread(state, "replay_", bench::summarize(bytes), 1, "_bytes");
    reportSpread(state, "bot_replay_", bench::summarize(botBytes), 1, "_bytes");
    reportSpread(state, "mistakes_replay_", bench::summarize(mistakeBytes), 1, "_bytes");
    reportSpread(state, "verify_cpu_", bench::summarize(cpu), 1e3, "_ms");
    reportSpread(state, "verify_peak_rss_", bench::summarize(peak), 1.0 / (1 << 20), "_mib");
    reportSpread(state, "process_steps_per_cpu_s_", bench::summarize(stepsPerSecond));
}

// The same replays checked one after another in this process, as a service linking the
// verifier does. Each check resets the engine, so this runs after everything that uses the
// shared game. Every replay is checked `kRounds` times for a spread of more than a handful.
void replayVerifiedInProcess(benchmark::State& state) {
    constexpr int kRounds = 5;
    const std::vector<std::string>& stops = recordedStops();
    if (stops.empty()) {
        state.SkipWithError("no replay was recorded");
        return;
    }
    pitcrew::VerifyOptions options;
    options.assetDir = PITCREW_BENCH_ASSET_DIR;
    std::vector<double> cpu, stepsPerSecond;
    const double peakBefore = peakResidentBytes();
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            for (const std::string& text : stops) {
                bench::CpuStopwatch watch;
                const pitcrew::VerifyResult result = pitcrew::verifyReplay(text, options);
                const double seconds = watch.seconds();
                if (!result.equal()) {
                    state.SkipWithError("a replay did not verify in process");
                    return;
                }
                cpu.push_back(seconds);
                if (seconds > 0) stepsPerSecond.push_back(result.computedSteps / seconds);
            }
        }
        state.SetIterationTime(bench::summarize(cpu).total);
    }
    reportSpread(state, "verify_cpu_", bench::summarize(cpu), 1e3, "_ms");
    reportSpread(state, "steps_per_cpu_s_", bench::summarize(stepsPerSecond));
    // What the checks added to this process's peak (zero when the game played before
    // already needed more).
    setCounter(state, "peak_rss_growth_mib", (peakResidentBytes() - peakBefore) / (1 << 20));
    setCounter(state, "peak_rss_mib", peakResidentBytes() / (1 << 20));
}

}  // namespace cases
