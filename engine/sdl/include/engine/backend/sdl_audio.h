#pragma once

#include <SDL_mixer.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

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

// Audio whose calls run in order on a thread of its own, which first opens the device.
// Finding a sound server and opening its device take tens of milliseconds (far more when no
// server answers), and decoding a sound the game preloads takes milliseconds more: neither
// the first frame nor a touch handler should wait for them. `open` runs once and returns
// the audio to use (never null). Volumes read back are the ones last set; whether music
// plays is answered once every call made before has run; an effect's number names no
// channel (the effect plays, or is dropped, on the audio's thread).
class ThreadedAudio : public Audio {
  public:
    explicit ThreadedAudio(std::function<std::unique_ptr<Audio>()> open);
    // Drops the calls not yet run (the game is leaving) and waits for the thread.
    ~ThreadedAudio() override;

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

    // Waits until the device is open and every call made so far has run.
    void waitUntilIdle() const;

  private:
    using Call = std::function<void(Audio&)>;
    void queue(Call call);
    void run(const std::function<std::unique_ptr<Audio>()>& open);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<Call> calls_;
    bool busy_ = true;  // opening, or running a call
    bool closing_ = false;
    std::unique_ptr<Audio> audio_;  // the thread's own, read elsewhere only when idle
    float musicVolume_ = 1, effectsVolume_ = 1;
    unsigned effectsAsked_ = 0;
    std::thread thread_;
};

// Installs the audio a host asked for: SDL_mixer, or the recording stand-in when `mute` or
// when no device opens (one log line says which and why). Never fails. Outside a browser
// the mixer runs on a thread of its own (ThreadedAudio), which initialises SDL's audio
// while the caller goes on: install it after the video subsystem is up, and replace it
// (which waits for that thread) before quitting SDL.
void installAudio(bool mute);

}  // namespace engine
