/*
 * Times two scene changes, from the loading screen into a stop and from the results back to the
 * menu, and reports what each loaded. Both wait in holdUntilBuild() for the frame that builds the
 * next scene, then time the first frame of that scene. Texture loads come from comparing the cache
 * before and after, device uploads from the difference of a running counter. The session is
 * shared, so each case leaves it drawing with the null renderer when it ends normally.
 */
#include <map>
#include <optional>
#include <string>

#include "cases/cases.h"
#include "cases/report_helpers.h"
#include "engine/texture_cache.h"
#include "harness/game_probe.h"
#include "harness/game_session.h"
#include "harness/moments.h"
#include "results/results_display.h"

namespace cases {

namespace {

using bench::Drawing;
using bench::GameSession;
namespace probe = bench::probe;

// The cache's textures by uid, to tell afterwards which ones were loaded in between.
std::map<std::uint64_t, std::size_t> cachedTextures() {
    std::map<std::uint64_t, std::size_t> out;
    for (const auto& entry : engine::TextureCache::instance().entries())
        if (entry.second) out[entry.second->uid()] = entry.second->byteSize();
    return out;
}

struct Loaded {
    std::size_t bytes = 0, count = 0;
};
// Counts textures cached now whose uid was not there before; one that was loaded and dropped again
// in between does not show.
Loaded loadedSince(const std::map<std::uint64_t, std::size_t>& before) {
    Loaded loaded;
    for (const auto& entry : cachedTextures()) {
        if (before.count(entry.first)) continue;
        loaded.bytes += entry.second;
        ++loaded.count;
    }
    return loaded;
}

// Runs the loading screen's frames (drawn by the software renderer) up to the one in which
// it builds the next scene; false when that never comes.
bool holdUntilBuild(double* buildSeconds, std::map<std::uint64_t, std::size_t>* cached,
                    int* holdFrames, double* holdSeconds) {
    GameSession& session = GameSession::instance();
    // Gives up after 600 frames. The snapshot is retaken ahead of each frame, so on success it
    // holds the cache as it was just before the building frame.
    for (int i = 0; i < 60 * 10; ++i) {
        *cached = cachedTextures();
        const double seconds = session.frame();
        // A change pending after the frame means that this frame did the building, so its time
        // goes to buildSeconds and not to the hold.
        if (probe::sceneChangePending()) {
            *buildSeconds = seconds;
            return true;
        }
        // Adds to the caller's totals, which must therefore start at zero.
        ++*holdFrames;
        *holdSeconds += seconds;
    }
    return false;
}

void reportLoad(benchmark::State& state, const Loaded& loaded, std::uint64_t uploads) {
    setCounter(state, "texture_bytes_loaded", double(loaded.bytes));
    setCounter(state, "textures_loaded", double(loaded.count));
    setCounter(state, "device_uploads", double(uploads));
}

}  // namespace

void loadingToGameFirstFrame(benchmark::State& state) {
    GameSession& session = GameSession::instance();
    for (auto _ : state) {
        session.setBotPlaying(true);
        if (!bench::moments::loadingScreen()) {
            state.SkipWithError("no loading screen");
            break;
        }
        session.draw(Drawing::Software);
        double build = 0, hold = 0;
        int holdFrames = 0;
        std::map<std::uint64_t, std::size_t> before;
        if (!holdUntilBuild(&build, &before, &holdFrames, &hold)) {
            state.SkipWithError("the loading screen never built the stop");
            break;
        }
        // Read after the building frame, so device_uploads covers the stop's first frame, while
        // the texture counts include the build as well.
        const std::uint64_t uploads = session.sdlRenderer().textureUploads();
        const double first = session.frame();
        session.draw(Drawing::Null);
        if (!probe::game()) {
            state.SkipWithError("the stop did not take over");
            break;
        }
        // The hold is left out, as it is waiting rather than work: a build of 30 ms and a first
        // frame of 20 ms report 50 ms, however long the screen stayed up.
        state.SetIterationTime(build + first);
        setCounter(state, "build_frame_us", build * 1e6);
        setCounter(state, "first_frame_us", first * 1e6);
        setCounter(state, "total_us", (build + first) * 1e6);
        setCounter(state, "hold_frames", holdFrames);
        reportLoad(state, loadedSince(before), session.sdlRenderer().textureUploads() - uploads);
    }
}

void quitToMenuFirstFrame(benchmark::State& state) {
    GameSession& session = GameSession::instance();
    for (auto _ : state) {
        // The bot is stopped so that the taps below are the session's own.
        session.setBotPlaying(false);
        // The button is looked up only once the results are reached; either failure ends up as the
        // same empty value.
        const auto quit = bench::moments::results()
                              ? probe::resultsButton(QRN_ResultsDisplay::kTagQuit)
                              : std::nullopt;
        if (!quit) {
            state.SkipWithError("no Quit button on the results");
            break;
        }
        session.draw(Drawing::Software);
        // Taken before the press, so textures loaded for the loading screen count too; that is why
        // the snapshot from holdUntilBuild() is ignored further down.
        const auto before = cachedTextures();
        const std::uint64_t uploads = session.sdlRenderer().textureUploads();
        session.fingerDown(*quit);
        session.frame();
        // The press counts when the finger lifts; the loading screen takes over next frame.
        session.fingerUp(*quit);
        const double lift = session.frame();
        const double enter = session.frame();
        if (!probe::onScreen("QRN_Loading")) {
            state.SkipWithError("Quit did not lead to the loading screen");
            break;
        }
        double build = 0, hold = 0;
        int holdFrames = 0;
        std::map<std::uint64_t, std::size_t> ignored;
        if (!holdUntilBuild(&build, &ignored, &holdFrames, &hold)) {
            state.SkipWithError("the loading screen never built the menu");
            break;
        }
        const double first = session.frame();
        if (!probe::onScreen("QRN_MainMenuOrvek")) {
            state.SkipWithError("the menu did not take over");
            break;
        }
        // Sums the four frames that do the work; the frame with the finger down and the hold are
        // not in it.
        const double work = lift + enter + build + first;
        state.SetIterationTime(work);
        setCounter(state, "quit_frame_us", lift * 1e6);
        setCounter(state, "loading_first_frame_us", enter * 1e6);
        setCounter(state, "build_frame_us", build * 1e6);
        setCounter(state, "first_frame_us", first * 1e6);
        setCounter(state, "total_us", work * 1e6);
        setCounter(state, "hold_frames", holdFrames);
        setCounter(state, "hold_us", hold * 1e6);
        reportLoad(state, loadedSince(before), session.sdlRenderer().textureUploads() - uploads);
    }
    // Also reached after the breaks above, so a failed run still hands the next case a session
    // with null drawing and the bot playing.
    session.draw(Drawing::Null);
    // Nothing the bot queued before the session's own taps may leak into the menu.
    session.newBot();
    session.setBotPlaying(true);
}

}  // namespace cases
