#pragma once

// What a reader sees as one character is often several code points: a letter and its
// combining accents, an emoji and its skin tone, a flag's two regional indicators, an emoji
// joined to others. Text is cut and counted on these clusters (Unicode's extended grapheme
// clusters), never inside one.

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// The code point at byte `*i` of UTF-8 `text`, moving `*i` past it; a byte that does not
// start a well-formed sequence stands for itself.
std::uint32_t nextCodePoint(const std::string& text, std::size_t* i);

// The byte where the cluster starting at byte `from` of UTF-8 `text` ends (text.size() at
// the most; `from` itself only when `from` is at the end).
std::size_t clusterEnd(const std::string& text, std::size_t from);

// The number of clusters in `text`.
std::size_t clusterCount(const std::string& text);

// Whether `code` is a combining mark drawn over (or under) the character before it: a
// nonspacing or enclosing mark.
bool isCombiningMark(std::uint32_t code);

}  // namespace engine
