/*
 * Synthesises three short tool sounds sample by sample, each from decaying noise and tones summed
 * into one buffer, then normalised and softened at its edges. Loosening and tightening share one
 * generator and differ only in settings and seed. The wheel thud has its own loop.
 */
#include <cmath>

#include "sounds.h"
#include "synth_tools.h"

namespace assetgen {

namespace {

struct AirgunVoice {
    double length;      // seconds
    double blowHz;      // hammer blows per second
    double ringHz;      // metallic ring of each blow
    double whineStart;  // motor pitch at the start and at the end
    double whineEnd;
    bool finalHit;  // tightening ends on a harder blow
};

Samples airgun(const AirgunVoice& v, std::uint32_t seed) {
    Samples out(secondsToSamples(v.length));
    WhiteNoise noise(seed);
    LowPass body(2500);
    Phase whine, ring;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kSampleRate;
        double k = t / v.length;
        // Time since the latest blow, wrapping to zero each period. At 30 blows a second a period
        // is 33 ms, so the decay below reaches exp(-3), about 0.05, before the next blow.
        double sinceBlow = std::fmod(t, 1.0 / v.blowHz);
        double blow = std::exp(-sinceBlow * 90.0);
        if (v.finalHit && t > v.length - 0.09) blow *= 1.8;
        double motor = 0.25 * saw(whine.advance(v.whineStart + (v.whineEnd - v.whineStart) * k));
        double clank =
            blow * (0.7 * body.process(noise.next()) + 0.5 * sine(ring.advance(v.ringHz)));
        out[i] = float((motor * 0.5 + clank) * (0.85 + 0.15 * std::sin(t * 40)));
    }
    normalise(out, 0.9f);
    softenEdges(out, 0.01);
    return out;
}

}  // namespace

Samples lugLoosenSound() {
    return airgun({0.42, 30, 1350, 980, 760, false}, 21);
}

Samples lugTightenSound() {
    // The final boost starts at 0.37 s, just ahead of the blow at 9/24 = 0.375 s, so the last
    // three blows are louder.
    return airgun({0.46, 24, 900, 560, 720, true}, 33);
}

Samples wheelOnSound() {
    const double length = 0.4;
    Samples out(secondsToSamples(length));
    WhiteNoise noise(5);
    LowPass click(1800);
    Phase thump, ring;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kSampleRate;
        // Pitch drops from 72 to 42 over the first 0.15 s; min then holds it there.
        double low = sine(thump.advance(72 - 30 * std::min(1.0, t / 0.15))) * std::exp(-t * 11);
        double hit = click.process(noise.next()) * std::exp(-t * 70);
        double metal = sine(ring.advance(430)) * std::exp(-t * 18) * 0.25;
        out[i] = float(low + 0.9 * hit + metal);
    }
    normalise(out, 0.9f);
    softenEdges(out, 0.004);
    return out;
}

}  // namespace assetgen
