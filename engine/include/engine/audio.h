#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Music (one stream at a time) and sound effects. File names are resolved through FileUtils.
class Audio {
public:
    virtual ~Audio() = default;
    static Audio& instance();
    // Installs the implementation hosts choose (the recording one until then).
    static void setInstance(std::unique_ptr<Audio> audio);

    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;  // 0..1
    virtual float getBackgroundMusicVolume() const = 0;
    virtual void preloadEffect(const std::string& file) = 0;
    virtual unsigned playEffect(const std::string& file, bool loop = false) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;  // 0..1
    virtual float getEffectsVolume() const = 0;
};

// Plays nothing and remembers what it was asked, for tests and the headless host.
class RecordingAudio : public Audio {
public:
    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return !music_.empty(); }
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

    // One line per call, e.g. "playBackgroundMusic QRN_MenuBgSFX.mp3 loop".
    const std::vector<std::string>& calls() const { return calls_; }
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
