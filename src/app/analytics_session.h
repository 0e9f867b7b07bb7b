#pragma once

#include <string>

namespace pitcrew {

// An analytics API key is exactly 20 capital letters and digits.
bool isWellFormedAnalyticsKey(const std::string& key);

// Starts the session with `key` and switches on the client's debug logging. A missing or
// malformed key is never handed on: the installed client (the logging one unless a host
// chose otherwise) starts without a key, so the events that follow are still recorded,
// and one log line, which never shows the key, says why.
void startAnalyticsSession(const std::string& key);

}  // namespace pitcrew
