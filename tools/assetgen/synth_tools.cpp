/*
 * Supplies the oscillators, noise, filter and envelopes from which sounds are built sample by
 * sample. Phase yields a position in the cycle that the wave functions turn into a level;
 * normalise and softenEdges work on a finished buffer.
 */
#include "synth_tools.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// A xorshift step, which would stay at zero forever from a zero state; hence the constructor's
// replacement seed. The low 16 bits map 0 to -1 and 32768 to 0.
float WhiteNoise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float((state_ & 0xffff) / 32768.0 - 1.0);
}

// A higher cutoff brings the coefficient nearer 1, so the output follows the input faster: 3200 Hz
// gives about 0.6. The filter state is kept, which lets the cutoff change mid-sound.
void LowPass::setCutoff(double cutoff) {
    double x = std::exp(-2.0 * M_PI * cutoff / kSampleRate);
    coefficient_ = float(1.0 - x);
}

double Phase::advance(double frequency) {
    double before = phase_;
    phase_ += frequency / kSampleRate;
    phase_ -= std::floor(phase_);
    return before;
}

double sine(double phase) {
    return std::sin(2 * M_PI * phase);
}
double saw(double phase) {
    return 2 * phase - 1;
}
double square(double phase) {
    return phase < 0.5 ? 1 : -1;
}
double triangle(double phase) {
    return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
}

double engineWave(double phase) {
    // A sharp pulse per firing plus its octave reads as pistons rather than a plain buzz.
    double pulse = std::exp(-phase * 9.0) * 2.0 - 0.25;
    return 0.55 * pulse + 0.3 * saw(phase) + 0.25 * sine(2 * phase);
}

double noteEnvelope(double t, double length, double attack, double release) {
    if (t < 0 || t > length) return 0;
    if (t < attack) return t / attack;
    double fromEnd = length - t;
    // With a 0.03 s release, the level is halved again 0.015 s before the end.
    double tail = fromEnd < release ? fromEnd / release : 1.0;
    return std::exp(-2.5 * (t - attack) / length) * tail;
}

void normalise(Samples& samples, float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    // Silence has no peak to scale by and would divide by zero.
    if (loudest <= 0) return;
    float gain = peak / loudest;
    for (float& s : samples) s *= gain;
}

void softenEdges(Samples& samples, double seconds) {
    // Capping at half the length keeps the two fades from overlapping.
    int n = std::min<int>(secondsToSamples(seconds), int(samples.size() / 2));
    for (int i = 0; i < n; ++i) {
        float g = float(i) / n;
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
}

}  // namespace assetgen
