/*
 * Runs one session through the logging analytics and compares its list of calls with the lines it
 * logged. The capture is set up before startSession, the one call that is given the key, so that
 * call's line is checked as well.
 */
#include <string>
#include <vector>

#include "engine/analytics.h"
#include "res_support.h"

namespace res {
namespace {

TEST(LoggingAnalytics, RecordsEveryCallAndNeverLogsTheKey) {
    const std::string key = "K3Y5ECRETK3Y5ECRET42";
    engine::LoggingAnalytics analytics;
    LogCapture log;
    analytics.startSession(key);
    EXPECT_TRUE(analytics.sessionActive());
    analytics.setDebugLogEnabled(true);
    analytics.logEvent("startgame", true);
    analytics.logEvent("MULTI_PLAYER", false);
    analytics.endTimedEvent("startgame");
    analytics.endSession();
    EXPECT_FALSE(analytics.sessionActive());

    EXPECT_EQ(analytics.calls(),
              (std::vector<std::string>{"startSession", "setDebugLogEnabled 1",
                                        "logEvent startgame timed", "logEvent MULTI_PLAYER",
                                        "endTimedEvent startgame", "endSession"}));
    // One line for each call, so the loop below cannot pass on an empty log.
    ASSERT_EQ(log.lines.size(), analytics.calls().size());
    for (const std::string& line : log.lines) {
        EXPECT_EQ(line.find(key), std::string::npos) << line;
        // A shortened key counts as a leak too.
        EXPECT_EQ(line.find(key.substr(0, 8)), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace res
