#pragma once

// Each target reads one kind of input that comes from outside the game: asset files, the
// settings file, touch-script lines and the multiplayer manager's turn states. A target
// aborts when the reader crashes or breaks one of its promises, so libFuzzer, and the
// regression test that replays what it found, see it.

#include <cstddef>
#include <cstdint>

namespace pitcrew::fuzz {

using Input = void (*)(const std::uint8_t* data, std::size_t size);

void spriteSheet(const std::uint8_t* data, std::size_t size);
void bitmapFont(const std::uint8_t* data, std::size_t size);
void settingsFile(const std::uint8_t* data, std::size_t size);
void scriptLine(const std::uint8_t* data, std::size_t size);
void turnState(const std::uint8_t* data, std::size_t size);

struct Target {
    const char* name;  // also the folder under fuzz/corpus and fuzz/regressions
    Input run;
};

inline constexpr Target kTargets[] = {
    {"sprite_sheet", spriteSheet}, {"bmfont", bitmapFont},    {"settings", settingsFile},
    {"script_line", scriptLine},   {"turn_state", turnState},
};

}  // namespace pitcrew::fuzz
