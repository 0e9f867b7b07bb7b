#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace pitcrew {

// One state of a match as the multiplayer manager reports it: fifteen strings in the order
// the screen reads them (which is not the order the Java side passes them in).
using TurnState = std::vector<std::string>;

constexpr std::size_t kTurnStateSize = 15;
constexpr int kMatchRounds = 5;

// Where each entry sits in a TurnState.
enum eTurnStateIndex : std::size_t {
    kTurnOwnId = 0,
    kTurnOpponentId = 1,
    kTurnHolderId = 2,
    kTurnOwnName = 3,
    kTurnOpponentName = 4,
    kTurnOwnScoreBefore = 4,  // own score of round n is at 4 + n
    kTurnOppScoreBefore = 9,  // opponent's score of round n is at 9 + n
};

// The Java parameter (1-based) that fills each TurnState index.
constexpr std::array<int, kTurnStateSize> kJavaParameterForIndex = {1, 2, 13, 14, 15, 3,  4, 5,
                                                                    6, 7, 8,  9,  10, 11, 12};

// Reorders the fifteen strings of a callback, given in Java parameter order, into a TurnState.
TurnState turnStateFromJavaOrder(const std::array<std::string, kTurnStateSize>& parameters);

// Appends code point `c` as UTF-8 (a surrogate as its own three bytes).
void appendUtf8(std::string& out, char32_t c);

// UTF-8 of `length` UTF-16 code units, the one rule for text that arrives as UTF-16 (a Java
// string, a JSON \uXXXX escape): a high surrogate followed by a low one is one character;
// any other surrogate is unpaired and becomes U+FFFD, or, with `keepUnpaired`, keeps its own
// three bytes (ED A0..BF xx, not UTF-8) so that two texts give the same bytes only when they
// are the same code units; validUtf8 later makes each of those one U+FFFD.
std::string utf8FromUtf16Units(const char16_t* units, std::size_t length, bool keepUnpaired);

// `text` with every byte sequence that is not UTF-8 replaced by U+FFFD, so that what the
// screen shows, the settings file keeps and the state line prints are the same characters.
// The three bytes of a surrogate (how a Java string's unpaired surrogate arrives) are one
// U+FFFD, as in a Java string made UTF-8.
std::string validUtf8(const std::string& text);

// The most characters of a name or score from the service that are kept: what a label on
// the match screen can show.
constexpr std::size_t kLongestServiceText = 64;
constexpr const char* kCutTextEnd = "...";

// UTF-8 `text` of at most `limit` code points. A longer one keeps the whole characters (a
// letter with its accents, an emoji with its modifiers) that fit in `limit` - 3 code points
// and ends in "...": a character is never split.
std::string boundedText(const std::string& text, std::size_t limit = kLongestServiceText);

// `text` for one log line: control characters written as \n, \r, \t or \xNN, so a name
// cannot break the line or forge another.
std::string forLog(const std::string& text);

// Who holds the turn: the local player, the opponent, or nobody (a match that is over). Ids
// are compared byte for byte (for states from Java, code unit for code unit; see
// exactFromUtf16). The local player may play exactly when they hold it.
enum class TurnHolder { kOwn, kOpponent, kNobody };
TurnHolder turnHolderOf(const TurnState& state);

// The match as the settings store keeps it between screens.
struct StoredMatch {
    std::string userName, oppName;
    std::array<std::string, kMatchRounds> myScores, oppScores;  // round 1 first
};

// Writes the names and scores of `state` under "userName", "oppName", "myScore%d" and
// "oppScore%d" (n = 1..5).
void storeTurnState(const TurnState& state);
// Reads them back, with "You", "Opponent" and "1" for keys never written.
StoredMatch loadStoredMatch();

}  // namespace pitcrew
