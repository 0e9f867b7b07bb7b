#pragma once

#include <memory>
#include <string>

namespace engine {

// Music (one stream at a time) and sound effects. File names are resolved through FileUtils.
class Audio {
  public:
    virtual ~Audio() = default;
    static Audio& instance();
    // Installs the implementation hosts choose (one that plays nothing until then).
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

}  // namespace engine
