#pragma once

#include <string>

namespace desktop {

// Exit codes of `pitcrew --verify`, beyond 0 (the recorded time is the computed one).
constexpr int kVerifyDifferent = 1;  // another time, or the stop never ends
constexpr int kVerifyOtherBuild = 5;
constexpr int kVerifyUnreadable = 6;

// Re-runs the replay in `path` headless and prints the computed and the recorded time.
int runVerify(const std::string& path, const std::string& assetDir, bool anyBuild);

}  // namespace desktop
