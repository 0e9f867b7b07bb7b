/*
 * Each request appends one line to the call log, and those that start or stop music or set a
 * volume also update the state the getters read. Volumes are clamped before they are stored and
 * logged, so both show the value in effect: asking for 1.5 gives 1 and logs "1.0".
 */
#include "engine/backend/recording_audio.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace engine {

namespace {

// "0.0", "0.5", "0.25", "1.0": short, and never loses a volume the game sets.
std::string volumeText(float volume) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", double(volume));
    // 0.25 prints as "0.250" and loses one zero; 1 prints as "1.000" and stops at "1.0", since the
    // zero right after the point is kept.
    std::string s(text);
    while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
    return s;
}

float clampVolume(float volume) {
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

void RecordingAudio::preloadBackgroundMusic(const std::string& file) {
    calls_.push_back("preloadBackgroundMusic " + file);
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    calls_.push_back("playBackgroundMusic " + file + (loop ? " loop" : " once"));
    music_ = file;
    loop_ = loop;
}

void RecordingAudio::stopBackgroundMusic() {
    calls_.push_back("stopBackgroundMusic");
    // The empty name is what makes isBackgroundMusicPlaying() false.
    music_.clear();
    loop_ = false;
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    calls_.push_back("setBackgroundMusicVolume " + volumeText(musicVolume_));
}

void RecordingAudio::preloadEffect(const std::string& file) {
    calls_.push_back("preloadEffect " + file);
}

unsigned RecordingAudio::playEffect(const std::string& file, bool loop) {
    calls_.push_back("playEffect " + file + (loop ? " loop" : ""));
    return nextEffect_++;
}

void RecordingAudio::stopAllEffects() {
    calls_.push_back("stopAllEffects");
}

void RecordingAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    calls_.push_back("setEffectsVolume " + volumeText(effectsVolume_));
}

}  // namespace engine
