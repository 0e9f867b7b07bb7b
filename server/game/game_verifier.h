#pragma once

#include <mutex>
#include <string>

#include "round_verifier.h"

namespace pitcrew::server {

// Plays replays again with the game's own code (the headless game linked in), one at a time:
// the engine runs a single stop at once.
class GameVerifier : public ReplayVerifier {
  public:
    explicit GameVerifier(std::string assetDir);
    std::string build() const override;
    ReplayCheck check(const std::string& replay) override;

  private:
    const std::string assetDir_;
    std::mutex mutex_;
};

}  // namespace pitcrew::server
