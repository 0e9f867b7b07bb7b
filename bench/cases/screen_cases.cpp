#include <optional>
#include <string>

#include "cases/cases.h"
#include "cases/report_helpers.h"
#include "engine/director.h"
#include "harness/game_probe.h"
#include "harness/game_session.h"
#include "harness/moments.h"
#include "harness/texture_census.h"

namespace cases {

namespace {

using bench::GameSession;

// What one frame drew and what texture memory looked like after it.
struct ScreenRecord {
    std::size_t quads = 0, textureChanges = 0, textureChangesInTree = 0, drawCalls = 0;
    bench::TextureCensus census;
    double frameSeconds = 0;
};

// One frame drawn by both the null renderer and the engine's SDL backend.
ScreenRecord recordFrame() {
    GameSession& session = GameSession::instance();
    session.draw(bench::Drawing::Both);
    ScreenRecord r;
    r.frameSeconds = session.frame();
    session.draw(bench::Drawing::Null);
    r.quads = session.nullRenderer().lastFrameQuads().size();
    // The changes between batches, as drawn and as the tree gave the quads.
    const engine::QuadBatcher& batcher = engine::Director::instance().quadBatcher();
    r.textureChanges = batcher.textureChanges();
    r.textureChangesInTree = batcher.textureChangesInTreeOrder();
    r.drawCalls = session.sdlRenderer().lastFrameDrawCalls();
    r.census = bench::takeTextureCensus();
    return r;
}

void report(benchmark::State& state, const ScreenRecord& r) {
    state.SetIterationTime(r.frameSeconds);
    setCounter(state, "quads", double(r.quads));
    setCounter(state, "texture_changes", double(r.textureChanges));
    setCounter(state, "texture_changes_in_tree", double(r.textureChangesInTree));
    setCounter(state, "draw_calls", double(r.drawCalls));
    setCounter(state, "resident_bytes", double(r.census.residentBytes));
    setCounter(state, "resident_textures", double(r.census.residentCount));
    setCounter(state, "cached_bytes", double(r.census.cachedBytes));
    setCounter(state, "in_use_bytes", double(r.census.inUseBytes));
    setCounter(state, "in_use_textures", double(r.census.inUseCount));
    setCounter(state, "cached_idle_bytes", double(r.census.idleCachedBytes));
    setCounter(state, "ahead_bytes", double(r.census.aheadBytes));
    // The cached pictures no node uses, by name, for the report to say what sits idle.
    std::string idle;
    for (const auto& [name, bytes] : r.census.idleCached)
        idle += (idle.empty() ? "" : " ") + name + "=" + std::to_string(bytes);
    state.SetLabel(idle);
    setCounter(
        state, "resident_over_in_use",
        r.census.inUseBytes ? double(r.census.residentBytes) / double(r.census.inUseBytes) : 0.0);
}

// Reaches the moment (false: the bot got stuck), lets `settle` more frames pass, then
// records one frame.
template <typename Reach>
void screenCase(benchmark::State& state, Reach reach, int settle = 0) {
    for (auto _ : state) {
        if (!reach()) {
            state.SkipWithError("the moment never came");
            break;
        }
        GameSession::instance().runFrames(settle);
        report(state, recordFrame());
    }
}

// Long enough for a screen's entry animations to finish.
constexpr int kSettleFrames = 60;
// Into the second side: the flip is over and the second side's work is under way.
constexpr int kSecondSideFrames = 120;

std::optional<ScreenRecord> afterFlip;

// The bot would press Pit Now at once.
bool menuWithoutBot() {
    GameSession& session = GameSession::instance();
    session.setBotPlaying(true);
    const bool reached = bench::moments::mainMenu();
    session.setBotPlaying(false);
    return reached;
}

}  // namespace

void screenSplash(benchmark::State& state) {
    screenCase(state, [] { return GameSession::instance().booted(); });
}

void screenMenu(benchmark::State& state) {
    screenCase(state, menuWithoutBot, kSettleFrames);
}

void screenLoading(benchmark::State& state) {
    screenCase(state, [] {
        GameSession::instance().setBotPlaying(true);
        return bench::moments::loadingScreen();
    });
}

void screenFirstSide(benchmark::State& state) {
    screenCase(state, [] {
        GameSession& session = GameSession::instance();
        session.setBotPlaying(true);
        if (!bench::moments::nextStopFuelFlowing()) return false;
        // Every object stays out while the fuel flows.
        session.setBotPlaying(false);
        return true;
    });
    GameSession::instance().setBotPlaying(true);
}

void screenBeforeFlip(benchmark::State& state) {
    GameSession& session = GameSession::instance();
    session.setBotPlaying(true);
    for (auto _ : state) {
        std::optional<ScreenRecord> before;
        afterFlip.reset();
        // Every frame is recorded, to keep the last one before the flip.
        for (int i = 0; i < 60 * 60 && !afterFlip; ++i) {
            ScreenRecord r = recordFrame();
            (bench::probe::secondSide() ? afterFlip : before) = r;
        }
        if (!before || !afterFlip) {
            state.SkipWithError("the flip never came");
            break;
        }
        report(state, *before);
    }
}

void screenAfterFlip(benchmark::State& state) {
    for (auto _ : state) {
        if (!afterFlip) {
            state.SkipWithError("the flip was not recorded");
            break;
        }
        report(state, *afterFlip);
    }
}

void screenSecondSide(benchmark::State& state) {
    screenCase(
        state, [] { return bench::moments::secondSide() && !bench::probe::resultsShown(); },
        kSecondSideFrames);
}

void screenResults(benchmark::State& state) {
    screenCase(
        state,
        [] {
            GameSession& session = GameSession::instance();
            session.setBotPlaying(true);
            const bool reached = bench::moments::results();
            // The bot would press Retry at once.
            session.setBotPlaying(false);
            return reached;
        },
        kSettleFrames);
}

void screenMenuAfterQuit(benchmark::State& state) {
    screenCase(state, menuWithoutBot, kSettleFrames);
    GameSession::instance().setBotPlaying(true);
}

}  // namespace cases
