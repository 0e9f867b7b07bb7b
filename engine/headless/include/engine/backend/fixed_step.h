#pragma once

namespace engine {

// Headless runs (tests, touch scripts, the autoplay bot, tools) advance exactly this much a
// frame, so a run is the same every time.
constexpr int kFixedFramesPerSecond = 60;
constexpr float kFixedFrameTime = 1.0f / kFixedFramesPerSecond;

}  // namespace engine
