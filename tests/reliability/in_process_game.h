#pragma once

// The whole game inside the test process, launched the way the desktop host launches it
// (settings file, recorded sound, a view that draws nothing, the application object and its
// splash), and launched again after it ends, as a player would start it again.

#include <memory>
#include <string>
#include <vector>

#include "app/game_application.h"
#include "engine/backend/null_renderer.h"
#include "engine/renderer.h"

namespace reliability {

class InProcessGame {
  public:
    // `settingsPath` is the settings file every launch opens.
    explicit InProcessGame(std::string settingsPath);
    ~InProcessGame();
    InProcessGame(const InProcessGame&) = delete;
    InProcessGame& operator=(const InProcessGame&) = delete;

    // A fresh process, as far as the game can tell: empty director, caches and shared state,
    // the settings read from the file, then the application's launch.
    void launch();
    // One frame of exactly 1/60 s.
    void frame();
    int launches() const { return launches_; }
    // The last log lines, for a failure message.
    std::string recentLog() const;
    // Addresses the quote button asked to open (nothing is launched).
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

  private:
    std::string settingsPath_;
    engine::NullRenderer renderer_;
    std::unique_ptr<GameApplication> application_;
    int launches_ = 0;
    std::vector<std::string> log_;
    std::size_t logNext_ = 0;
    std::vector<std::string> openedUrls_;
};

}  // namespace reliability
