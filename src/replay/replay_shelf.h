#pragma once

#include <optional>
#include <string>

#include "replay/replay.h"

// Where finished replays go: the last one in memory (a script saves it, a multiplayer round
// sends it), and the best stop's and each drill's best kept beside the settings file, in
// "replays/best-<kind>.replay" (one file per kind, so never more than four).
namespace pitcrew {

void setLastReplay(const Replay& replay);
// Null before any stop of this run has ended.
const Replay* lastReplay();

// "stop" for a timed stop (a multiplayer round is one too), "drill-jack", "drill-gas",
// "drill-tire" for the drills; empty for the tutorial, which keeps no best.
std::string bestReplayKind(int gameType);
// Empty when the settings live in memory only (nothing is kept then).
std::string bestReplayPath(const std::string& kind);
// Replaces the kept best of its kind, atomically; false (with a log line) when it cannot.
bool keepBestReplay(const std::string& kind, const Replay& replay);
// The kept best, if there is one and it reads. A damaged file is moved aside to
// "<name>.damaged" and reported in the log, once; the game goes on without it.
std::optional<Replay> loadBestReplay(const std::string& kind);

// Reads a replay file; false with the reason in `error`.
bool readReplayFile(const std::string& path, Replay* replay, std::string* error);
// Writes a replay file atomically; false with the reason in `error`.
bool writeReplayFile(const std::string& path, const Replay& replay, std::string* error);

}  // namespace pitcrew
