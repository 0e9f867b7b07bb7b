#pragma once

// Java strings are UTF-16. Their "modified UTF-8" (what GetStringUTFChars gives) writes a
// character beyond U+FFFF as two three-byte surrogates and U+0000 as two bytes, neither of
// which is UTF-8; the game wants real UTF-8 text, so the characters are converted here.

#include <cstddef>
#include <string>

#include "multiplayer/turn_state.h"

namespace pitcrew::jni {

// UTF-8 of `length` UTF-16 code units. A surrogate without its partner becomes U+FFFD.
inline std::string utf8FromUtf16(const char16_t* units, std::size_t length) {
    return pitcrew::utf8FromUtf16Units(units, length, false);
}

// The same, except that a surrogate without its partner keeps its own three bytes
// (ED A0..BF xx, which is not UTF-8): two Java strings give the same bytes only when they
// are the same code units. The turn-state intake compares player ids in this form and then
// replaces each such surrogate by one U+FFFD, as utf8FromUtf16 does.
inline std::string exactFromUtf16(const char16_t* units, std::size_t length) {
    return pitcrew::utf8FromUtf16Units(units, length, true);
}

}  // namespace pitcrew::jni
