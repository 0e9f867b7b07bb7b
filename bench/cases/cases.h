#pragma once

#include <benchmark/benchmark.h>

// The measurements, in the order main() registers them: each one goes on from where the
// game was left by the one before (the game starts only once per process).
namespace cases {

// Start-up
void spawnHeadlessOneFrame(benchmark::State& state);
void hostAssetCheck(benchmark::State& state);
void bootToFirstSplashFrame(benchmark::State& state);

// Screens: quads, draw calls, texture changes and texture memory
void screenSplash(benchmark::State& state);
void screenMenu(benchmark::State& state);
void screenLoading(benchmark::State& state);
void screenFirstSide(benchmark::State& state);
void screenBeforeFlip(benchmark::State& state);
void screenAfterFlip(benchmark::State& state);
void screenSecondSide(benchmark::State& state);
void screenResults(benchmark::State& state);
void screenMenuAfterQuit(benchmark::State& state);

// Scene changes
void loadingToGameFirstFrame(benchmark::State& state);
void quitToMenuFirstFrame(benchmark::State& state);

// The busiest frame: the engine on SDL's software renderer, the engine alone, the competent
// program drawing the same scene
void busiestEngineSoftware(benchmark::State& state);
void busiestEngineNull(benchmark::State& state);
void busiestCompetentSdl(benchmark::State& state);

// The game in a window (a display is needed): a stop the bot plays, the main menu left alone
void windowPlayedStop(benchmark::State& state);
void windowMainMenuIdle(benchmark::State& state);
// The main menu with its window hidden (unmapped, as when minimised)
void windowInBackground(benchmark::State& state);

// Whole stops
void wholeStopSoftware(benchmark::State& state);
void playedStopNull(benchmark::State& state);
void timeLimitStopNull(benchmark::State& state);

// Stalls and texture memory: a stop drawn as the window draws it, the menu after visits
void playedStopStalls(benchmark::State& state);
void menuAfterVisits(benchmark::State& state);
// Start-up in a window: the program started to its first frame on screen (Xvfb)
void windowFirstFrame(benchmark::State& state);

// Replays: a stop's size and its check by `pitcrew --verify` (a process a stop), then the
// same replays checked in this process (last: each check resets the engine)
void replayVerifiedInChild(benchmark::State& state);
void replayVerifiedInProcess(benchmark::State& state);

}  // namespace cases
