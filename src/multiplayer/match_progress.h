#pragma once

#include <array>
#include <optional>
#include <string>

#include "multiplayer/turn_state.h"

namespace pitcrew {

// The score of a round not yet played, as the manager sends and the settings keep it.
constexpr const char* kUnplayedScore = "0";
// How the match screen shows such a round: not as a score.
constexpr const char* kNotPlayedText = "not played";

// What a round's score shows on the match screen.
std::string shownScore(const std::string& score);

// Seconds of a time text ("m:ss.mmm", or "  ss.mmm" below a minute); none for anything else.
std::optional<double> secondsOfTimeText(const std::string& text);

// Where a match stands, from both players' five scores.
struct MatchStanding {
    int ownPlayed = 0, oppPlayed = 0;
    // The five times added up, once every round of both sides is a time text.
    std::optional<double> ownTotal, oppTotal;
    bool allPlayed() const { return ownPlayed == kMatchRounds && oppPlayed == kMatchRounds; }
};
MatchStanding standingOf(const std::array<std::string, kMatchRounds>& own,
                         const std::array<std::string, kMatchRounds>& opp);

// Who won a match that is over, when the multiplayer manager says so (a match given up or
// forfeited cannot be told from its scores).
enum class MatchWinner { kUnknown, kOwn, kOpponent, kNobody };

// The line the match screen shows about the turn: "Your turn: round N", "Waiting for NAME:
// round N", or, once the match is over (every round played, or nobody holds the turn any
// more), "Match over: ..." with the winner: the manager's word when it gave one, else, after
// five rounds, the smaller total of the five times (equal totals are a draw).
std::string turnLine(const MatchStanding& standing, TurnHolder holder,
                     const std::string& opponentName, MatchWinner winner = MatchWinner::kUnknown);

}  // namespace pitcrew
