#pragma once

#include <string>

namespace pitcrew::fuzz {

// Stops the run the way a crash would, with a line saying which promise broke.
[[noreturn]] void broken(const char* promise);
inline void require(bool holds, const char* promise) {
    if (!holds) broken(promise);
}

// A folder of our own for the files a target writes (in memory where the system has it).
const std::string& scratchDir();
// Writes `size` bytes to `name` in the scratch folder and returns its path.
std::string writeScratch(const std::string& name, const void* data, std::size_t size);
// The generated assets the targets take real pages and fonts from.
std::string assetDir();
// Silences the engine log (a reader's complaints are expected here, by the million).
void quietLog();

}  // namespace pitcrew::fuzz
