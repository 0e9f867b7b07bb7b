#include "multiplayer/turn_state.h"

#include "engine/settings.h"
#include "engine/text_clusters.h"

namespace pitcrew {
namespace {

const char* const kUserNameKey = "userName";
const char* const kOppNameKey = "oppName";
const char* const kDefaultUserName = "You";
const char* const kDefaultOppName = "Opponent";
// A round never stored reads as played with a placeholder score, so a screen rebuilt without
// any turn state never places a new time.
const char* const kDefaultScore = "1";

// Rounds count from 1 in the keys: "myScore1" is the first.
std::string myScoreKey(int round) {
    return "myScore" + std::to_string(round);
}
std::string oppScoreKey(int round) {
    return "oppScore" + std::to_string(round);
}

}  // namespace

TurnState turnStateFromJavaOrder(const std::array<std::string, kTurnStateSize>& parameters) {
    TurnState state;
    state.reserve(kTurnStateSize);
    // The table holds parameter numbers counted from 1, so an entry of 3 reads parameters[2].
    for (int parameter : kJavaParameterForIndex) state.push_back(parameters[parameter - 1]);
    return state;
}

// Adds one code point in one to four bytes: U+20AC becomes E2 82 AC. Surrogates and values above
// U+10FFFF are not filtered, so the caller must not pass them.
void appendUtf8(std::string& out, char32_t c) {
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
}

std::string utf8FromUtf16Units(const char16_t* units, std::size_t length, bool keepUnpaired) {
    const auto isHigh = [](char16_t u) { return u >= 0xD800 && u <= 0xDBFF; };
    const auto isLow = [](char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        const char16_t u = units[i];
        if (isHigh(u) && i + 1 < length && isLow(units[i + 1])) {
            appendUtf8(
                out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else if ((isHigh(u) || isLow(u)) && !keepUnpaired) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

// Copies well-formed sequences unchanged and puts U+FFFD in place of the rest. The result can be
// longer than the input, as one bad byte becomes three.
std::string validUtf8(const std::string& text) {
    static const char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    // Plain char may be signed, which would break the range comparisons for bytes from 0x80 up.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = byte(i);
        // Sequence length and the range the second byte must fall in (which rules out
        // overlong forms, surrogates and code points past U+10FFFF).
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead < 0x80) {
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        }
        // A surrogate's own three bytes: one character that is not one.
        if (lead == 0xED && i + 2 < text.size() && byte(i + 1) >= 0xA0 && byte(i + 1) <= 0xBF &&
            byte(i + 2) >= 0x80 && byte(i + 2) <= 0xBF) {
            // ED A0 80 yields one replacement mark here; the general path below would yield three.
            out += kReplacement;
            i += 3;
            continue;
        }
        // Length is still 0 for a stray continuation byte and for leads C0, C1 and F5 upwards. A
        // sequence cut off by the end of the text fails here too.
        bool ok = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; ok && k < length; ++k) {
            const unsigned char c = byte(i + k);
            ok = k == 1 ? (c >= low && c <= high) : (c >= 0x80 && c <= 0xBF);
        }
        if (ok) {
            out.append(text, i, length);
            i += length;
        } else {
            out += kReplacement;
            // Steps over one byte only, so a good character after a broken lead survives: E2
            // followed by "A" gives the mark and then "A".
            ++i;
        }
    }
    return out;
}

std::string boundedText(const std::string& text, std::size_t limit) {
    const std::size_t cutEnd = std::char_traits<char>::length(kCutTextEnd);
    const auto codePoints = [&](std::size_t from, std::size_t to) {
        std::size_t count = 0;
        for (std::size_t i = from; i < to; ++i)
            count += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        return count;
    };
    // Whole characters as a reader sees them (a letter with its accents, an emoji with its
    // skin tone), counted in code points so that no character can grow the text unbounded.
    std::size_t characters = 0, keep = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = engine::clusterEnd(text, i);
        characters += codePoints(i, end);
        if (characters > limit) return text.substr(0, keep) + kCutTextEnd;
        if (characters <= limit - cutEnd) keep = end;
        i = end;
    }
    return text;
}

std::string forLog(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7F) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\x";
            // Two hex digits, high half first: byte 0x1B is written as \x1b. Bytes from 0x80 up
            // are left alone, so UTF-8 names stay readable.
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

TurnHolder turnHolderOf(const TurnState& state) {
    if (state[kTurnHolderId] == state[kTurnOwnId]) return TurnHolder::kOwn;
    if (state[kTurnHolderId] == state[kTurnOpponentId]) return TurnHolder::kOpponent;
    return TurnHolder::kNobody;
}

// Saves names and scores but not the ids, so a loaded match cannot tell whose turn it is.
void storeTurnState(const TurnState& state) {
    auto& settings = engine::Settings::instance();
    settings.setString(kUserNameKey, state[kTurnOwnName]);
    settings.setString(kOppNameKey, state[kTurnOpponentName]);
    for (int n = 1; n <= kMatchRounds; ++n) {
        settings.setString(myScoreKey(n), state[kTurnOwnScoreBefore + n]);
        settings.setString(oppScoreKey(n), state[kTurnOppScoreBefore + n]);
    }
}

StoredMatch loadStoredMatch() {
    const auto& settings = engine::Settings::instance();
    StoredMatch match;
    match.userName = settings.getString(kUserNameKey, kDefaultUserName);
    match.oppName = settings.getString(kOppNameKey, kDefaultOppName);
    for (int n = 1; n <= kMatchRounds; ++n) {
        // Keys count rounds from 1, the arrays from 0.
        match.myScores[n - 1] = settings.getString(myScoreKey(n), kDefaultScore);
        match.oppScores[n - 1] = settings.getString(oppScoreKey(n), kDefaultScore);
    }
    return match;
}

}  // namespace pitcrew
