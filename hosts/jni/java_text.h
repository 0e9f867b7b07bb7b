#pragma once

// Java strings are UTF-16. Their "modified UTF-8" (what GetStringUTFChars gives) writes a
// character beyond U+FFFF as two three-byte surrogates and U+0000 as two bytes, neither of
// which is UTF-8; the game wants real UTF-8 text, so the characters are converted here.

#include <cstddef>
#include <string>

#include "multiplayer/turn_state.h"

namespace pitcrew::jni {

namespace detail {
// Pairs become one character; a surrogate without its partner becomes `lone(unit)`.
template <typename Lone>
std::string convert(const char16_t* units, std::size_t length, Lone lone) {
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        const char16_t u = units[i];
        const bool high = u >= 0xD800 && u <= 0xDBFF, low = u >= 0xDC00 && u <= 0xDFFF;
        if (high && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            pitcrew::appendUtf8(
                out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else {
            pitcrew::appendUtf8(out, high || low ? lone(u) : char32_t(u));
        }
    }
    return out;
}
}  // namespace detail

// UTF-8 of `length` UTF-16 code units. A surrogate without its partner becomes U+FFFD.
inline std::string utf8FromUtf16(const char16_t* units, std::size_t length) {
    return detail::convert(units, length, [](char16_t) { return char32_t(0xFFFD); });
}

// The same, except that a surrogate without its partner keeps its own three bytes
// (ED A0..BF xx, which is not UTF-8): two Java strings give the same bytes only when they
// are the same code units. The turn-state intake compares player ids in this form and then
// replaces each such surrogate by one U+FFFD, as utf8FromUtf16 does.
inline std::string exactFromUtf16(const char16_t* units, std::size_t length) {
    return detail::convert(units, length, [](char16_t u) { return char32_t(u); });
}

}  // namespace pitcrew::jni
