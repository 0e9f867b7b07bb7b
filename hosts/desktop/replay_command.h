#pragma once

#include <string>

namespace desktop {

// The script command `replay save FILE` (the last finished stop's replay) and
// `replay watch FILE` (plays a replay file from the next frame on). Returns what was
// expected when the line is bad or cannot be carried out, else an empty string.
std::string runReplayCommand(const std::string& rest);

}  // namespace desktop
