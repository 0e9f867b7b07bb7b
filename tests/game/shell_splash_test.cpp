/*
 * Runs the splash scene on simulated time and checks what it starts at once, how its logo changes
 * and when the menu replaces it. The tests first write any settings the scene reads, then start
 * it, then step frames and inspect the recorded analytics, audio and log output. Director,
 * settings and caches are process-wide singletons, so the order of these steps matters. The last
 * tests skip the scene and check which analytics keys are accepted and what is passed on or
 * logged.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/analytics_session.h"
#include "app/splash_scene.h"
#include "menus/main_menu.h"
#include "shell_fixture.h"
#include "state/shared_class.h"

namespace {

class Splash : public ShellTest {
  protected:
    // The screen that is running, or the one that takes over at the next frame.
    engine::Node* upcomingScreen() const {
        // A replaced scene only becomes the running one on the next frame, so the pending scene is
        // looked at first. Without this, a handover would be seen one frame late.
        engine::Scene* pending = engine::Director::instance().getPendingScene();
        if (pending && !pending->getChildren().empty()) return pending->getChildren().front();
        return screenNode();
    }
    bool menuIsUp() const { return dynamic_cast<QRN_MainMenuOrvek*>(upcomingScreen()); }
    // Relies on the picture being the first child of the running screen; the cast gives null if
    // that child is not a sprite.
    engine::Sprite* logo() const {
        return dynamic_cast<engine::Sprite*>(screenNode()->getChildren().front().get());
    }
};

TEST_F(Splash, StartsAnalyticsLoadsTimesAndSoundsBeforeThePicture) {
    // Must come before start(), since the saved times are expected in the shared state as soon as
    // the scene is up.
    engine::Settings::instance().setBool("bHasSavedRecords", true);
    engine::Settings::instance().setFloat("bestTime0", 21.5f);
    start(SplashScene::scene());

    const auto& calls = analyticsCalls();
    ASSERT_GE(calls.size(), 3u);
    // rfind with position 0 is a prefix test, so the arguments after the call name do not matter
    // here.
    EXPECT_EQ(calls[0].rfind("startSession", 0), 0u);
    EXPECT_EQ(calls[1].rfind("setDebugLogEnabled", 0), 0u);
    EXPECT_EQ(calls[2], "logEvent startgame timed");
    // The timed event has to stay open while the splash is showing.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const auto& c) { return c.find("endTimedEvent") == 0; }),
              0);

    // 21.5 has an exact float form, so plain equality is enough.
    EXPECT_EQ(QRN_SharedClass::sharedInstance()->bestTimes[0], 21.5f);

    const std::vector<std::string> expected = {
        "Loop-Car-Sitting.mp3", "sndCarEntry.wav",  "3-Car-Leaves.mp3",  "Lug-Nut-Loosen.wav",
        "Lug-Nut-Tighten.wav",  "New-Wheel-On.wav", "QRN_MenuBgSFX.mp3",
    };
    // Fatal on purpose: the loop below indexes both lists by the same i.
    ASSERT_EQ(audioCalls().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NE(audioCalls()[i].find(expected[i]), std::string::npos) << audioCalls()[i];
    }
    EXPECT_EQ(audioCalls()[0].rfind("preloadBackgroundMusic", 0), 0u);
    EXPECT_EQ(audioCalls()[1].rfind("preloadEffect", 0), 0u);
    EXPECT_EQ(audio_->currentMusic(), "QRN_MenuBgSFX.mp3");
    EXPECT_TRUE(audio_->currentMusicLoops());

    // The logo fills the window.
    engine::Sprite* picture = logo();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPictureName(), "imgTalvaneLogo.png");
    EXPECT_EQ(picture->boundingBox(), engine::Rect(0, 0, 960, 640));
}

TEST_F(Splash, LogoFadesToTheSecondPictureAndTheMenuTakesOverAtFourAndAHalfSeconds) {
    start(SplashScene::scene());
    engine::Sprite* picture = logo();
    engine::Texture* logoTexture = picture->getTexture();

    runSeconds(0.9 - 1.0 / 60);
    EXPECT_EQ(picture->getOpacity(), 255);
    runSeconds(0.35);  // 1.25 s: half way out
    // Half of 255 is about 127; the band around it tolerates being a frame or so off.
    EXPECT_GT(picture->getOpacity(), 100);
    EXPECT_LT(picture->getOpacity(), 155);
    EXPECT_FALSE(logged("texture changed"));

    runSeconds(0.25);  // 1.5 s: swapped, still transparent
    EXPECT_TRUE(logged("texture changed"));
    EXPECT_NE(picture->getTexture(), logoTexture);
    EXPECT_EQ(picture->getTexture(), engine::TextureCache::instance().textureForKey("Default.png"));
    // The new picture must fill the window too, whatever its own size.
    EXPECT_EQ(picture->boundingBox(), engine::Rect(0, 0, 960, 640));

    runSeconds(0.5);  // 2.0 s: fully in
    EXPECT_EQ(picture->getOpacity(), 255);

    runSeconds(2.4);  // 4.4 s
    EXPECT_FALSE(menuIsUp());
    EXPECT_NE(screen<SplashScene>(), nullptr);

    runSeconds(0.1);  // 4.5 s
    // Here the menu may still be only pending; the extra frame below makes it the running screen,
    // which screen<>() can then find.
    EXPECT_TRUE(menuIsUp());
    runFrames(1);
    EXPECT_NE(screen<QRN_MainMenuOrvek>(), nullptr);
    EXPECT_EQ(audio_->calls().back(), "playBackgroundMusic QRN_MenuBgSFX.mp3 loop")
        << "the menu does not start the music again";
}

TEST_F(Splash, TimeInTheBackgroundDelaysTheMenu) {
    start(SplashScene::scene());
    runSeconds(1.2);
    // If paused time counted, the menu would be due well before the check at 6.4 s.
    engine::Director::instance().pause();
    runSeconds(2.0);
    engine::Director::instance().resume();

    runSeconds(4.4 - 1.2);  // 6.4 s since the start, 4.4 s of them awake
    EXPECT_FALSE(menuIsUp());
    EXPECT_NE(screen<SplashScene>(), nullptr);
    runSeconds(0.1);
    EXPECT_TRUE(menuIsUp());
}

TEST(AnalyticsKey, OnlyTwentyCapitalsAndDigitsPass) {
    // The 19 and 21 character keys miss the length by one; the last three have the right length
    // but contain lower-case letters, a space or a hyphen.
    const std::pair<const char*, bool> cases[] = {
        {"ABCDEFGHIJ0123456789", true},  {"", false},
        {"ABCDEFGHIJ012345678", false},  {"ABCDEFGHIJ01234567890", false},
        {"abcdefghij0123456789", false}, {"ABCDEFGHIJ 123456789", false},
        {"ABCDEFGHIJ-123456789", false},
    };
    for (const auto& [key, ok] : cases)
        EXPECT_EQ(pitcrew::isWellFormedAnalyticsKey(key), ok) << key;
}

// Remembers the key each session was started with.
class KeySpy : public engine::Analytics {
  public:
    // The vector is borrowed and must outlive any startSession call, the only method that touches
    // it. The test keeps it outside because the spy itself is handed over to the engine.
    explicit KeySpy(std::vector<std::string>* keys) : keys_(keys) {}
    void startSession(const std::string& apiKey) override { keys_->push_back(apiKey); }
    void setDebugLogEnabled(bool) override {}
    void logEvent(const std::string&, bool) override {}
    void endTimedEvent(const std::string&) override {}
    void endSession() override {}

  private:
    std::vector<std::string>* keys_;
};

TEST_F(Splash, TheKeyNeverReachesTheLogAndABadOneIsNotPassedOn) {
    std::vector<std::string> keys;
    engine::Analytics::setInstance(std::make_unique<KeySpy>(&keys));
    const std::string good = "ZXCVBNMASD1234567890";
    const std::string bad = "not-a-key-secret";
    pitcrew::startAnalyticsSession(good);
    pitcrew::startAnalyticsSession(bad);

    // A rejected key does not cancel the session: it still starts, but with an empty key.
    EXPECT_EQ(keys, (std::vector<std::string>{good, ""}));
    int complaints = 0;
    for (const std::string& line : logLines_) {
        EXPECT_EQ(line.find(good), std::string::npos) << line;
        EXPECT_EQ(line.find(bad), std::string::npos) << line;
        // The complaint names the setting, not its value, so it can be counted without the key
        // appearing in the log.
        if (line.find("PITCREW_ANALYTICS_KEY") != std::string::npos) ++complaints;
    }
    EXPECT_EQ(complaints, 1);
}

}  // namespace
