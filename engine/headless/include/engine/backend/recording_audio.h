/*
 * Logs each request as a line of text and keeps just enough state (current track, loop flag, two
 * volumes) for the getters to answer. Queries leave no line in the log.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/audio.h"

namespace engine {

// Plays nothing and remembers what it was asked, for tests and the headless host.
class RecordingAudio : public Audio {
  public:
    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    // A track counts as playing from its play call until stopBackgroundMusic(), even one started
    // without loop, because no time passes here.
    bool isBackgroundMusicPlaying() const override { return !music_.empty(); }
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

    // One line per call, e.g. "playBackgroundMusic theme.mp3 loop".
    const std::vector<std::string>& calls() const { return calls_; }
    // Empties the log alone; the current music, the volumes and the effect numbering carry on.
    void clearCalls() { calls_.clear(); }
    const std::string& currentMusic() const { return music_; }
    bool currentMusicLoops() const { return loop_; }

  private:
    std::vector<std::string> calls_;
    std::string music_;
    bool loop_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    unsigned nextEffect_ = 1;
};

}  // namespace engine
