#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Usage analytics. No implementation ever writes the API key to a log.
class Analytics {
  public:
    virtual ~Analytics() = default;
    static Analytics& instance();
    static void setInstance(std::unique_ptr<Analytics> analytics);

    virtual void startSession(const std::string& apiKey) = 0;
    virtual void setDebugLogEnabled(bool enabled) = 0;
    virtual void logEvent(const std::string& name, bool timed = false) = 0;
    virtual void endTimedEvent(const std::string& name) = 0;
    virtual void endSession() = 0;
};

// Writes each call to the engine log (without the key) and remembers it.
class LoggingAnalytics : public Analytics {
  public:
    void startSession(const std::string& apiKey) override;
    void setDebugLogEnabled(bool enabled) override;
    void logEvent(const std::string& name, bool timed) override;
    void endTimedEvent(const std::string& name) override;
    void endSession() override;

    // e.g. "startSession", "logEvent PIT_NOW timed", "endSession".
    const std::vector<std::string>& calls() const { return calls_; }
    bool sessionActive() const { return active_; }

  private:
    std::vector<std::string> calls_;
    bool active_ = false;
};

}  // namespace engine
