#include <cmath>

#include "sounds.h"
#include "synth_tools.h"

namespace assetgen {

namespace {

const double kBeat = 0.5;  // 120 beats a minute; four bars of four beats make 8 s

double noteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Eighth notes, two bars per line: C, G, A minor, F, arpeggiated upwards.
const int kMelody[32] = {
    72, 76, 79, 76, 84, 79, 76, 79,  // C
    74, 79, 83, 79, 86, 83, 79, 83,  // G
    76, 81, 84, 81, 88, 84, 81, 84,  // A minor
    77, 81, 84, 86, 84, 81, 79, 76,  // F, leading back to C
};
const int kBassRoots[4] = {48, 43, 45, 41};

}  // namespace

Samples menuTune() {
    const double length = 16 * kBeat;
    Samples out(secondsToSamples(length));
    WhiteNoise noise(99);
    LowPass lead(3200), hat(6000);
    Phase leadPhase, bassPhase;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kSampleRate;
        int eighth = int(t / (kBeat / 2));
        int beat = int(t / kBeat);
        double inEighth = t - eighth * (kBeat / 2);
        double inBeat = t - beat * kBeat;

        double melody = square(leadPhase.advance(noteHz(kMelody[eighth % 32]))) *
                        noteEnvelope(inEighth, kBeat / 2, 0.005, 0.03) * 0.22;
        int root = kBassRoots[(beat / 4) % 4] + ((beat % 2) ? 12 : 0);
        double bass = triangle(bassPhase.advance(noteHz(root))) *
                      noteEnvelope(inBeat, kBeat, 0.005, 0.05) * 0.5;
        // Hi-hat on the off-beats keeps it bouncy.
        double hiss = (eighth % 2 == 1) ? (noise.next() - hat.process(noise.next())) *
                                              std::exp(-inEighth * 60) * 0.25
                                        : 0.0;
        out[i] = lead.process(float(melody)) + float(bass + hiss);
    }
    normalise(out, 0.8f);
    return out;
}

}  // namespace assetgen
