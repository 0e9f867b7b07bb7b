/*
 * Checks the shape of an analytics key, then starts a session on the shared Analytics client, with
 * the key if it passes and with an empty string if not.
 */
#include "app/analytics_session.h"

#include "engine/analytics.h"
#include "engine/log.h"

namespace pitcrew {

namespace {
constexpr std::size_t kKeyLength = 20;
}

bool isWellFormedAnalyticsKey(const std::string& key) {
    if (key.size() != kKeyLength) return false;
    for (char c : key) {
        // Plain ASCII ranges, so the locale has no say: "a" fails, and so does each byte of a
        // non-ASCII character.
        const bool capital = c >= 'A' && c <= 'Z';
        const bool digit = c >= '0' && c <= '9';
        if (!capital && !digit) return false;
    }
    return true;
}

void startAnalyticsSession(const std::string& key) {
    const bool usable = isWellFormedAnalyticsKey(key);
    if (!usable) {
        engine::log(
            "analytics: no well-formed API key was set at build time "
            "(PITCREW_ANALYTICS_KEY); the session starts without one");
    }
    engine::Analytics& analytics = engine::Analytics::instance();
    analytics.startSession(usable ? key : std::string());
    analytics.setDebugLogEnabled(true);
}

}  // namespace pitcrew
