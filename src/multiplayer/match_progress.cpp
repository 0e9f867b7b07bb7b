/*
 * Works out where a match stands from the score texts and words the line about it. standingOf()
 * counts the played rounds and adds up the times that secondsOfTimeText() reads; turnLine() takes
 * that standing and picks between a turn, a wait and a result. Nothing here keeps state, so the
 * functions can be called in any order.
 */
#include "multiplayer/match_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pitcrew {

std::string shownScore(const std::string& score) {
    return score == kUnplayedScore ? kNotPlayedText : score;
}

std::optional<double> secondsOfTimeText(const std::string& text) {
    unsigned minutes = 0, seconds = 0, millis = 0;
    int used = 0;
    // %n stores how many characters were read, and comparing that with the length refuses trailing
    // text. "1:05.250" gives 65.25, while "1:75.000" fails on the seconds.
    if (std::sscanf(text.c_str(), "%u:%2u.%3u%n", &minutes, &seconds, &millis, &used) == 3 &&
        std::size_t(used) == text.size() && seconds < 60)
        return minutes * 60.0 + seconds + millis / 1000.0;
    used = 0;
    // Spaces in a scanf format also match no space at all, so the two leading ones are checked
    // separately: "  42.007" gives 42.007, and "42.007" gives nothing.
    if (std::sscanf(text.c_str(), "  %2u.%3u%n", &seconds, &millis, &used) == 2 &&
        std::size_t(used) == text.size() && text.rfind("  ", 0) == 0)
        return seconds + millis / 1000.0;
    return std::nullopt;
}

namespace {
// A score is a played round unless it is the unplayed mark (or missing altogether).
bool isPlayed(const std::string& score) {
    return score != kUnplayedScore && !score.empty();
}
}  // namespace

MatchStanding standingOf(const std::array<std::string, kMatchRounds>& own,
                         const std::array<std::string, kMatchRounds>& opp) {
    MatchStanding standing;
    double ownTotal = 0, oppTotal = 0;
    bool allTimes = true;
    for (int n = 0; n < kMatchRounds; ++n) {
        standing.ownPlayed += isPlayed(own[n]);
        standing.oppPlayed += isPlayed(opp[n]);
        const auto a = secondsOfTimeText(own[n]), b = secondsOfTimeText(opp[n]);
        // One score that is not a time leaves both totals unset, so a partial sum cannot decide a
        // match.
        allTimes = allTimes && a && b;
        ownTotal += a.value_or(0);
        oppTotal += b.value_or(0);
    }
    if (allTimes) {
        standing.ownTotal = ownTotal;
        standing.oppTotal = oppTotal;
    }
    return standing;
}

namespace {

std::string roundText(int round) {
    return "round " + std::to_string(round);
}

// A winner named by the manager stands, without a margin. Otherwise the totals decide, provided
// both sides have played every round.
std::string resultLine(const MatchStanding& s, const std::string& opponentName,
                       MatchWinner winner) {
    std::string margin;
    if (winner == MatchWinner::kUnknown && s.allPlayed() && s.ownTotal && s.oppTotal) {
        // Positive when the own total is smaller: 301.250 against 302.000 gives 750 ms, "you win
        // by 0.750 s".
        const double lead = *s.oppTotal - *s.ownTotal;
        // Times are whole milliseconds: compare them so, not as sums of fractions.
        const long long ms = std::llround(lead * 1000);
        winner = ms > 0   ? MatchWinner::kOwn
                 : ms < 0 ? MatchWinner::kOpponent
                          : MatchWinner::kNobody;
        char text[32];
        std::snprintf(text, sizeof text, " by %lld.%03lld s", std::llabs(ms) / 1000,
                      std::llabs(ms) % 1000);
        margin = text;
    }
    switch (winner) {
        case MatchWinner::kOwn:
            return "Match over: you win" + margin;
        case MatchWinner::kOpponent:
            return "Match over: " + opponentName + " wins" + margin;
        case MatchWinner::kNobody:
            return "Match over: a draw";
        case MatchWinner::kUnknown:
            break;
    }
    return "Match over";
}

}  // namespace

std::string turnLine(const MatchStanding& standing, TurnHolder holder,
                     const std::string& opponentName, MatchWinner winner) {
    if (standing.allPlayed() || holder == TurnHolder::kNobody)
        return resultLine(standing, opponentName, winner);
    // The cap matters when one side has played its last round and the other has not: the line then
    // stays at round 5 instead of naming a sixth.
    if (holder == TurnHolder::kOwn)
        return "Your turn: " + roundText(std::min(standing.ownPlayed + 1, kMatchRounds));
    return "Waiting for " + opponentName + ": " +
           roundText(std::min(standing.oppPlayed + 1, kMatchRounds));
}

}  // namespace pitcrew
