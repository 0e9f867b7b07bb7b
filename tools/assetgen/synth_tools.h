#pragma once

#include <cstdint>

#include "sound_writers.h"

namespace assetgen {

// Building blocks for the synthesised sounds. Everything is deterministic.

inline int secondsToSamples(double seconds) {
    return int(seconds * kSampleRate + 0.5);
}

class WhiteNoise {
  public:
    explicit WhiteNoise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    float next();  // in [-1, 1)

  private:
    std::uint32_t state_;
};

// One-pole low-pass; `cutoff` in Hz.
class LowPass {
  public:
    explicit LowPass(double cutoff) { setCutoff(cutoff); }
    void setCutoff(double cutoff);
    float process(float x) {
        state_ += coefficient_ * (x - state_);
        return state_;
    }

  private:
    float coefficient_ = 1;
    float state_ = 0;
};

// Phase accumulator; advance() takes the current frequency so pitch may glide smoothly.
class Phase {
  public:
    double advance(double frequency);  // returns the phase in [0, 1) before the step
  private:
    double phase_ = 0;
};

double sine(double phase);
double saw(double phase);
double square(double phase);
double triangle(double phase);

// Raw combustion-engine tone for a firing frequency's phase: a buzzy pulse with a growl.
double engineWave(double phase);

// Linear attack then exponential-looking release over a note of `length` seconds.
double noteEnvelope(double t, double length, double attack, double release);

// Scales so the loudest sample reaches `peak`.
void normalise(Samples& samples, float peak);

// Short fades at both ends so nothing clicks when a sound starts or stops.
void softenEdges(Samples& samples, double seconds);

}  // namespace assetgen
