#pragma once

#include <string>

#include "multiplayer/match_progress.h"
#include "multiplayer/turn_state.h"

namespace pitcrew {

// What the multiplayer manager says about a match beside its turn states: looking for an
// opponent, the invite code to share, the connection lost and being retried. The manager
// sends a kind and a detail:
//   "searching"        looking for an opponent
//   "invite", CODE     a friend's match waits for the friend: the code to share
//   "joining", CODE    joining a friend's match by its code
//   "offline"          the connection to the match service is lost; the manager retries
//   "online"           the connection is back (clears "offline")
//   "message", TEXT    a short sentence from the service (a code not found, say)
//   "result", WHO      the match is over and WHO won: "you", "opponent" or "none" (a match
//                      given up or forfeited cannot be told from its scores)
//   "clear"            nothing to say
// Safe from any thread; applied on the game thread at the next frame, in the order sent.
// An unknown kind is dropped with a log line.
void deliverMatchNotice(const std::string& kind, const std::string& detail);

// The line the match screen shows for the latest notices ("" for none). Game thread.
std::string matchNoticeText();

// A turn state came: an opponent was found or joined, so what was said about looking for one
// is over (a lost connection is not); a match going on has no winner yet. Game thread.
void turnStateArrived(TurnHolder holder);

// The winner the manager named for the match that is over, kUnknown when it named none.
MatchWinner announcedWinner();

// Forgets every notice (a new run of the game, a test). Game thread.
void clearMatchNotices();

}  // namespace pitcrew
