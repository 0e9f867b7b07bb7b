#pragma once

#include <cstdint>

namespace engine {

// Turns a monotonic counter into frame times. A frame never counts more than `maxStep`
// seconds (a stall or a debugger pause must not fling the game forward), and after
// restart() the next frame counts nothing, so time spent away is not played back.
class FrameClock {
  public:
    static constexpr double kDefaultMaxStep = 0.25;

    explicit FrameClock(std::uint64_t ticksPerSecond, double maxStep = kDefaultMaxStep)
        : frequency_(ticksPerSecond), maxStep_(maxStep) {}

    // Seconds since the previous call (0 for the first call and the first after restart()).
    double tick(std::uint64_t now);
    void restart() { started_ = false; }

  private:
    std::uint64_t frequency_;
    double maxStep_;
    std::uint64_t last_ = 0;
    bool started_ = false;
};

}  // namespace engine
