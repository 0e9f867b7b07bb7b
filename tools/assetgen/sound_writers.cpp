/*
 * Encodes float samples as WAV or MP3 files. Both writers convert to 16-bit PCM through toPcm16;
 * the WAV path then builds its header field by field, while the MP3 path takes LAME through
 * settings, encoding, flushing and the info frame in that order. Once the bytes are out,
 * reportIfFailed closes the stream and tells the caller whether they reached the file.
 */
#include "sound_writers.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace assetgen {

namespace {

const int kMp3KiloBitsPerSecond = 64;

std::vector<std::int16_t> toPcm16(const Samples& samples) {
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Clamping comes before the cast because a float outside the 16-bit range has no defined
        // result. Full scale maps to 32767 and -32767, and fractions are cut towards zero, so 0.5
        // becomes 16383.
        float s = std::clamp(samples[i], -1.0f, 1.0f);
        pcm[i] = std::int16_t(s * 32767.0f);
    }
    return pcm;
}

// Sends the lowest byte first, as RIFF requires, whatever the byte order of the host.
void putLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(char((value >> (8 * i)) & 0xff));
}

bool reportIfFailed(std::ofstream& out, const std::string& path) {
    out.close();
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool writeWav(const std::string& path, const Samples& samples) {
    std::vector<std::int16_t> pcm = toPcm16(samples);
    const std::uint32_t dataBytes = std::uint32_t(pcm.size() * 2);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write("RIFF", 4);
    // Counts all that follows this field: 4 bytes for WAVE, 24 for the fmt chunk, 8 for the data
    // header, then the samples. One second of sound has 44100 data bytes, so 44136 is written
    // here.
    putLe(out, 36 + dataBytes, 4);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    putLe(out, 16, 4);               // fmt chunk size
    putLe(out, 1, 2);                // PCM
    putLe(out, 1, 2);                // mono
    putLe(out, kSampleRate, 4);      // frames per second
    putLe(out, kSampleRate * 2, 4);  // bytes per second
    putLe(out, 2, 2);                // bytes per frame
    putLe(out, 16, 2);               // bits per sample
    out.write("data", 4);
    putLe(out, dataBytes, 4);
    for (std::int16_t s : pcm) putLe(out, std::uint16_t(s), 2);
    return reportIfFailed(out, path);
}

bool writeMp3(const std::string& path, const Samples& samples) {
    lame_t lame = lame_init();
    if (!lame) {
        std::fprintf(stderr, "assetgen: LAME did not start, %s not written\n", path.c_str());
        return false;
    }
    lame_set_in_samplerate(lame, kSampleRate);
    lame_set_out_samplerate(lame, kSampleRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, kMp3KiloBitsPerSecond);
    lame_set_quality(lame, 5);
    // The info frame records the encoder delay and padding, so decoders that read it can loop
    // the music without a gap.
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        std::fprintf(stderr, "assetgen: LAME refused its settings, %s not written\n", path.c_str());
        return false;
    }
    std::vector<std::int16_t> pcm = toPcm16(samples);
    // LAME's documented worst case: 1.25 bytes per sample plus 7200.
    std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200);
    int encoded = lame_encode_buffer(lame, pcm.data(), pcm.data(), int(pcm.size()), mp3.data(),
                                     int(mp3.size()));
    // The flush writes directly behind the encoded bytes and is told only the space that remains.
    // A failed encode skips it, since a negative count would be a bad offset.
    int flushed = encoded >= 0
                      ? lame_encode_flush(lame, mp3.data() + encoded, int(mp3.size()) - encoded)
                      : -1;
    if (encoded < 0 || flushed < 0) {
        lame_close(lame);
        std::fprintf(stderr, "assetgen: LAME failed on %s\n", path.c_str());
        return false;
    }
    // LAME reserved the first frame of the stream for the info frame; fill it in now.
    unsigned char infoFrame[2880];
    std::size_t infoBytes = lame_get_lametag_frame(lame, infoFrame, sizeof infoFrame);
    // Zero means there is no info frame to copy; the upper bound keeps the copy within the bytes
    // LAME produced.
    if (infoBytes > 0 && infoBytes <= std::size_t(encoded + flushed)) {
        std::copy(infoFrame, infoFrame + infoBytes, mp3.begin());
    }
    // The encoder stays open until here because the info frame is built from its state.
    lame_close(lame);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(mp3.data()), encoded + flushed);
    return reportIfFailed(out, path);
}

}  // namespace assetgen
