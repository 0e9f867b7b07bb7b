#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Mono samples in [-1, 1]; values outside are clipped when written.
using Samples = std::vector<float>;

const int kSampleRate = 22050;

// 16-bit PCM mono RIFF/WAVE at kSampleRate.
bool writeWav(const std::string& path, const Samples& samples);

// Constant-bit-rate mono MP3 at kSampleRate, encoded with LAME.
bool writeMp3(const std::string& path, const Samples& samples);

}  // namespace assetgen
