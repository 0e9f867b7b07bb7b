/*
 * Provides the one Analytics object of the process. setInstance installs it, and instance()
 * creates a LoggingAnalytics if there is none. That one sends nothing anywhere: it records each
 * call as a line in calls_ and writes it to the log.
 */
#include "engine/analytics.h"

#include "engine/log.h"

namespace engine {

namespace {

std::unique_ptr<Analytics>& current() {
    // The holder is never freed, so destructors of other statics can still reach it at exit.
    static auto* analytics = new std::unique_ptr<Analytics>;
    return *analytics;
}

}  // namespace

Analytics& Analytics::instance() {
    std::unique_ptr<Analytics>& analytics = current();
    if (!analytics) analytics = std::make_unique<LoggingAnalytics>();
    return *analytics;
}

// The previous object is destroyed here, so references from instance() must not be kept across
// this call. After a null, the next instance() creates a LoggingAnalytics again.
void Analytics::setInstance(std::unique_ptr<Analytics> analytics) {
    current() = std::move(analytics);
}

// The key is a secret of the build: it is neither logged nor kept.
void LoggingAnalytics::startSession(const std::string&) {
    calls_.push_back("startSession");
    active_ = true;
    log("analytics: startSession (key hidden)");
}

void LoggingAnalytics::setDebugLogEnabled(bool enabled) {
    calls_.push_back(std::string("setDebugLogEnabled ") + (enabled ? "1" : "0"));
    log("analytics: %s", calls_.back().c_str());
}

void LoggingAnalytics::logEvent(const std::string& name, bool timed) {
    calls_.push_back("logEvent " + name + (timed ? " timed" : ""));
    log("analytics: %s", calls_.back().c_str());
}

void LoggingAnalytics::endTimedEvent(const std::string& name) {
    calls_.push_back("endTimedEvent " + name);
    log("analytics: %s", calls_.back().c_str());
}

void LoggingAnalytics::endSession() {
    calls_.push_back("endSession");
    active_ = false;
    log("analytics: endSession");
}

}  // namespace engine
