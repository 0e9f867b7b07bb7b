#pragma once

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>

#include "engine/audio.h"

namespace engine {

// Music and effects through SDL_mixer. Music streams through Mix_Music, effects are decoded
// once into a chunk cache. Files that cannot be loaded are logged once and then ignored.
class SdlMixerAudio : public Audio {
  public:
    // Opens the default output device; null (with the reason in `error`) when it cannot.
    static std::unique_ptr<SdlMixerAudio> open(std::string* error);
    ~SdlMixerAudio() override;

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

  private:
    SdlMixerAudio() = default;
    Mix_Music* music(const std::string& file);
    Mix_Chunk* effect(const std::string& file);

    std::map<std::string, Mix_Music*> music_;
    std::map<std::string, Mix_Chunk*> effects_;
    float musicVolume_ = 1, effectsVolume_ = 1;
};

// Installs the audio a host asked for: SDL_mixer, or the recording stand-in when `mute` or
// when no device opens (one log line says which and why). Never fails.
void installAudio(bool mute);

}  // namespace engine
