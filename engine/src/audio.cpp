#include "engine/audio.h"

#include <algorithm>

namespace engine {

namespace {

// What plays until a host installs its audio: nothing, but it answers as a device would, so
// the game behaves the same with or without one.
class SilentAudio : public Audio {
  public:
    void preloadBackgroundMusic(const std::string&) override {}
    void playBackgroundMusic(const std::string& file, bool) override { music_ = file; }
    void stopBackgroundMusic() override { music_.clear(); }
    bool isBackgroundMusicPlaying() const override { return !music_.empty(); }
    void setBackgroundMusicVolume(float volume) override { musicVolume_ = clamp(volume); }
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void preloadEffect(const std::string&) override {}
    unsigned playEffect(const std::string&, bool) override { return nextEffect_++; }
    void stopAllEffects() override {}
    void setEffectsVolume(float volume) override { effectsVolume_ = clamp(volume); }
    float getEffectsVolume() const override { return effectsVolume_; }

  private:
    static float clamp(float volume) { return std::clamp(volume, 0.0f, 1.0f); }
    std::string music_;
    float musicVolume_ = 1, effectsVolume_ = 1;
    unsigned nextEffect_ = 1;
};

std::unique_ptr<Audio>& current() {
    // Never destroyed: sounds may be stopped from other statics' destructors.
    static auto* audio = new std::unique_ptr<Audio>;
    return *audio;
}

}  // namespace

Audio& Audio::instance() {
    std::unique_ptr<Audio>& audio = current();
    if (!audio) audio = std::make_unique<SilentAudio>();
    return *audio;
}

void Audio::setInstance(std::unique_ptr<Audio> audio) {
    current() = std::move(audio);
}

}  // namespace engine
