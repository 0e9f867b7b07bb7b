/*
 * Checks the SDL mixer backend with files from the generated asset folder: music starts and stops,
 * effects report whether they began, missing files do nothing and volumes keep to their limits.
 * The fixture chooses the audio driver and the asset root before it opens the mixer, because the
 * tests rely on both. Each test then works on a mixer of its own.
 */
#include "engine/backend/sdl_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/file_utils.h"

namespace {

// The first file of a kind in the generated assets' manifest.
std::string firstAsset(const std::string& wanted) {
    std::ifstream manifest(std::string(PITCREW_TEST_ASSET_DIR) + "/manifest.txt");
    std::string kind, file;
    // Reads the manifest as pairs of words. If it cannot be opened the loop ends at once, and the
    // empty name returned fails the caller's assertion.
    while (manifest >> kind >> file) {
        if (kind == wanted) return file;
    }
    return "";
}

// Runs on SDL's dummy audio driver, so it needs no sound card.
class MixerAudio : public ::testing::Test {
  protected:
    void SetUp() override {
        // Has to come before open(), as SDL reads the variable when it starts audio; the 1
        // replaces a value already set.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::FileUtils::instance().setAssetRoot(PITCREW_TEST_ASSET_DIR);
        std::string error;
        audio_ = engine::SdlMixerAudio::open(&error);
        ASSERT_TRUE(audio_) << error;
    }
    std::unique_ptr<engine::SdlMixerAudio> audio_;
};

TEST_F(MixerAudio, PlaysTheGamesMusicAndEffects) {
    const std::string music = firstAsset("music"), effect = firstAsset("effect");
    ASSERT_FALSE(music.empty());
    ASSERT_FALSE(effect.empty());

    audio_->playBackgroundMusic(music, true);
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    // An id of 0 means that no sound was started.
    EXPECT_NE(audio_->playEffect(effect, false), 0u);
    audio_->stopBackgroundMusic();
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
}

TEST_F(MixerAudio, MissingFilesAreSilentlySkipped) {
    audio_->playBackgroundMusic("no-such-tune.mp3", true);
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    EXPECT_EQ(audio_->playEffect("no-such-sound.wav", false), 0u);
}

TEST_F(MixerAudio, VolumesStayWithinZeroToOne) {
    const struct {
        float asked, kept;
    } cases[] = {{0.5f, 0.5f}, {0, 0}, {1, 1}, {-0.5f, 0}, {3, 1}};
    for (const auto& c : cases) {
        audio_->setBackgroundMusicVolume(c.asked);
        audio_->setEffectsVolume(c.asked);
        EXPECT_FLOAT_EQ(audio_->getBackgroundMusicVolume(), c.kept) << c.asked;
        EXPECT_FLOAT_EQ(audio_->getEffectsVolume(), c.kept) << c.asked;
    }
}

}  // namespace
