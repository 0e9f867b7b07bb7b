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

// Whole stops
void wholeStopSoftware(benchmark::State& state);
void playedStopNull(benchmark::State& state);
void timeLimitStopNull(benchmark::State& state);

}  // namespace cases
