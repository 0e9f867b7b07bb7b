#include <cmath>

#include "sounds.h"
#include "synth_tools.h"

namespace assetgen {

namespace {

// One engine voice: firing tone through a low-pass that opens with load, plus exhaust hiss.
class EngineVoice {
  public:
    explicit EngineVoice(std::uint32_t seed) : noise_(seed), tone_(900), hiss_(1800) {}

    float sample(double firingHz, double load) {
        tone_.setCutoff(500 + 1400 * load);
        double body = engineWave(phase_.advance(firingHz));
        double octave = sine(sub_.advance(firingHz * 0.5));
        float raw = float(0.8 * body + 0.35 * octave);
        float hiss = hiss_.process(noise_.next()) * float(0.15 + 0.25 * load);
        return tone_.process(raw) + hiss;
    }

  private:
    Phase phase_, sub_;
    WhiteNoise noise_;
    LowPass tone_, hiss_;
};

}  // namespace

Samples carEntrySound() {
    const double length = 6.0;
    const double arrival = 5.0;  // the car waits this long, then drives into the box
    Samples out(secondsToSamples(length));
    EngineVoice engine(7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kSampleRate;
        double hz, loudness, load;
        if (t < arrival) {
            double k = t / arrival;
            hz = 70 + 50 * k + 4 * std::sin(t * 3.1);  // coming down the pit lane
            loudness = 0.06 + 0.94 * k * k;
            load = 0.5 + 0.4 * k;
        } else {
            double k = (t - arrival) / (length - arrival);
            hz = 120 - 80 * std::sqrt(k);  // braking hard into the box
            loudness = 1.0 - 0.65 * k;
            load = 0.9 - 0.7 * k;
        }
        out[i] = engine.sample(hz, load) * float(loudness);
    }
    normalise(out, 0.85f);
    softenEdges(out, 0.05);
    return out;
}

Samples carLeavesSound() {
    const double length = 2.5;
    Samples out(secondsToSamples(length));
    EngineVoice engine(11);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kSampleRate;
        // Two gears: rev up, shift, rev up again while pulling away.
        double hz = t < 1.1 ? 55 + 130 * (t / 1.1) : 115 + 95 * ((t - 1.1) / (length - 1.1));
        double loudness = t < 1.6 ? 1.0 : 1.0 - (t - 1.6) / (length - 1.6) * 0.9;
        out[i] = engine.sample(hz, 1.0) * float(loudness);
    }
    normalise(out, 0.85f);
    softenEdges(out, 0.03);
    return out;
}

Samples carIdleLoop() {
    // Whole cycles of every periodic part fit in 2 s, so the end meets the start.
    const double length = 2.0;
    const double firingHz = 32;  // 64 cycles
    const double lopeHz = 4;     // 8 cycles of the lumpy idle
    // Run it twice and keep the second pass, so the filter is already settled at the start.
    const int loop = secondsToSamples(length);
    Samples twice(2 * loop);
    Phase firing, sub;
    LowPass tone(420);
    for (std::size_t i = 0; i < twice.size(); ++i) {
        double t = double(i) / kSampleRate;
        double lope = 0.8 + 0.2 * std::sin(2 * M_PI * lopeHz * t);
        double raw =
            0.8 * engineWave(firing.advance(firingHz)) + 0.4 * sine(sub.advance(firingHz * 0.5));
        twice[i] = tone.process(float(raw * lope));
    }
    Samples out(twice.begin() + loop, twice.end());
    normalise(out, 0.7f);
    return out;
}

}  // namespace assetgen
