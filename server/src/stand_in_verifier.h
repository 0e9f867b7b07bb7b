#pragma once

#include "round_verifier.h"

namespace pitcrew::server {

// For tests of the service and of clients only: a "replay" is the JSON object
// {"build": "...", "finished": true, "time": seconds, "steps": n}, taken at its word. It
// proves nothing; the service runs it only when told to (--verifier stand-in).
class StandInVerifier : public ReplayVerifier {
  public:
    static constexpr const char* kBuild = "stand-in";
    std::string build() const override { return kBuild; }
    ReplayCheck check(const std::string& replay) override;
};

}  // namespace pitcrew::server
