#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The rounds the bench plays: what the server is told to verify them with, and the replays.
class BenchReplays {
  public:
    struct Upload {
        std::string base64;
        std::int64_t claimedMs = 0;
    };
    virtual ~BenchReplays() = default;
    virtual std::string name() const = 0;
    // The pitcrew-server --verifier that checks these replays.
    virtual std::string serverVerifier() const = 0;
    // Verifies replay `i` here, as the server would.
    virtual void verify(int i) const = 0;
    // Replay `i` for an upload: every one differs, and each is short enough to be played in
    // the real time a bench round takes.
    virtual Upload upload(int i) const = 0;
};

// The game's own replays when this build can verify them, else the stand-in ones.
std::unique_ptr<BenchReplays> benchReplays();
