// The mixer runs on a thread of its own that opens the sound device first: nothing the game
// asks for meanwhile may be lost, reordered or wait for the device.
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/backend/recording_audio.h"
#include "engine/backend/sdl_audio.h"
#include "res_support.h"

namespace res {
namespace {

// An opener that holds the device "opening" until let go, and then records what it is asked.
class SlowDevice {
  public:
    std::unique_ptr<engine::Audio> open() {
        std::unique_lock<std::mutex> lock(mutex_);
        letGo_.wait(lock, [this] { return open_; });
        auto audio = std::make_unique<engine::RecordingAudio>();
        recording_ = audio.get();
        return audio;
    }
    void letGo() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        letGo_.notify_all();
    }
    // Read only once the audio is idle.
    const engine::RecordingAudio& recording() const { return *recording_; }

  private:
    std::mutex mutex_;
    std::condition_variable letGo_;
    bool open_ = false;
    engine::RecordingAudio* recording_ = nullptr;
};

TEST(ThreadedAudio, CallsMadeWhileTheDeviceOpensRunInOrderOnceItIs) {
    SlowDevice device;
    engine::ThreadedAudio audio([&device] { return device.open(); });
    // What a first screen asks for before the device is up, then a volume change; none of it waits.
    audio.preloadBackgroundMusic("idle.mp3");
    audio.preloadEffect("entry.wav");
    audio.playBackgroundMusic("menu.mp3", true);
    audio.setEffectsVolume(3);
    audio.setBackgroundMusicVolume(-1);
    EXPECT_NE(audio.playEffect("entry.wav", false), 0u);
    // Volumes read back at once, kept within 0..1 as the device keeps them.
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0);

    device.letGo();
    audio.stopAllEffects();                         // made while the queue may still be running
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());  // answered after everything before it ran
    audio.waitUntilIdle();
    EXPECT_EQ(device.recording().calls(),
              (std::vector<std::string>{
                  "preloadBackgroundMusic idle.mp3", "preloadEffect entry.wav",
                  "playBackgroundMusic menu.mp3 loop", "setEffectsVolume 1.0",
                  "setBackgroundMusicVolume 0.0", "playEffect entry.wav", "stopAllEffects"}));
}

TEST(ThreadedAudio, InstalledAudioOpensSdlsDeviceOnItsThread) {
    LogCapture log;
    engine::installAudio(false);
    engine::Audio::instance().playBackgroundMusic("no-such-tune.mp3", true);
    EXPECT_FALSE(engine::Audio::instance().isBackgroundMusicPlaying());
    // The mixer goes with the SDL audio it sits on.
    engine::Audio::setInstance(std::make_unique<engine::RecordingAudio>());
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "audio: sound device open (dummy)");
    EXPECT_EQ(log.lines[1].rfind("audio: cannot load music no-such-tune.mp3", 0), 0u)
        << log.lines[1];
}

}  // namespace
}  // namespace res
