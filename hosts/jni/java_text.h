#pragma once

// Java strings are UTF-16. Their "modified UTF-8" (what GetStringUTFChars gives) writes a
// character beyond U+FFFF as two three-byte surrogates and U+0000 as two bytes, neither of
// which is UTF-8; the game wants real UTF-8 text, so the characters are converted here.

#include <cstddef>
#include <string>

namespace pitcrew::jni {

// UTF-8 of `length` UTF-16 code units. A surrogate without its partner becomes U+FFFD.
inline std::string utf8FromUtf16(const char16_t* units, std::size_t length) {
    std::string out;
    out.reserve(length);
    auto put = [&out](char32_t c) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    };
    constexpr char32_t kReplacement = 0xFFFD;
    for (std::size_t i = 0; i < length; ++i) {
        const char16_t u = units[i];
        const bool high = u >= 0xD800 && u <= 0xDBFF, low = u >= 0xDC00 && u <= 0xDFFF;
        if (high && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            put(0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else {
            put(high || low ? kReplacement : char32_t(u));
        }
    }
    return out;
}

}  // namespace pitcrew::jni
