/*
 * Drives the main menu both by activating its controls directly and by tapping the screen. A
 * control's tag reaches the menu's redirector, which logs it and then changes the sound, opens a
 * page, ends the run or replaces the scene. A scene change shows after the next frame, so the
 * tests run one before they ask which screen is up. Through QRN_SharedClass the menu shares the
 * next scene, the sound switch and the multiplayer flag with the other screens.
 */
#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/build_settings.h"
#include "app/loading_scene.h"
#include "app/quote_page.h"
#include "layout/vq_scene_mgr.h"
#include "menus/about_screen.h"
#include "menus/main_menu.h"
#include "menus/records_screen.h"
#include "shell_fixture.h"
#include "state/shared_class.h"

namespace {

class MainMenu : public ShellTest {
  protected:
    QRN_SharedClass* shared() const { return QRN_SharedClass::sharedInstance(); }
    QRN_MainMenuOrvek* openMenu() {
        // Starting builds a new menu, so a pointer from an earlier call must not be used
        // afterwards.
        start(QRN_MainMenuOrvek::scene());
        return screen<QRN_MainMenuOrvek>();
    }
    int musicStarts() const {
        return int(std::count_if(audioCalls().begin(), audioCalls().end(), [](const auto& c) {
            // rfind from position 0 tests for a prefix, so whatever follows the file name in the
            // recorded call does not matter.
            return c.rfind("playBackgroundMusic QRN_MenuBgSFX.mp3", 0) == 0;
        }));
    }
    bool analyticsCalled(const std::string& call) const {
        return std::find(analyticsCalls().begin(), analyticsCalls().end(), call) !=
               analyticsCalls().end();
    }
    int soundIndex() const {
        nlohmann::json state;
        // Read from the state report, so it tells which face the switch shows, which can be
        // compared with the stored sound setting.
        screen<QRN_MainMenuOrvek>()->describeState(state);
        return state.at("soundToggleIndex").get<int>();
    }
};

TEST_F(MainMenu, BuildsTwentyThreeItemsWithEightControls) {
    // Set beforehand to prove that building the menu clears it.
    shared()->isMultiplayer = true;
    QRN_MainMenuOrvek* menu = openMenu();
    ASSERT_NE(menu, nullptr);

    std::vector<int> controls;
    // Controls and pictures share one run of tags but not one parent: the controls are children of
    // the menu node, while the pictures checked below hang from the screen itself.
    for (const auto& child : menu->getChildByTag(VQEngine::VQSceneMgr::kMenuTag)->getChildren()) {
        controls.push_back(child->getTag());
    }
    EXPECT_EQ(controls, (std::vector<int>{2, 6, 9, 11, 15, 18, 20, 22}));
    for (int picture : {0, 3, 4, 7, 12, 13, 16, 21}) {
        EXPECT_NE(dynamic_cast<engine::Sprite*>(menu->getChildByTag(picture)), nullptr) << picture;
    }
    EXPECT_TRUE(logged("winSizes : 960.000000"));
    EXPECT_TRUE(logged("hellowwz : 23"));
    EXPECT_FALSE(shared()->isMultiplayer);
    EXPECT_FALSE(menu->isTouchEnabled());
    // The pit-stop button's pressed picture sits 24, 22 design units in from its corner.
    auto* pitNow = dynamic_cast<engine::MenuItemSprite*>(menuItem(2));
    ASSERT_NE(pitNow, nullptr);
    EXPECT_EQ(pitNow->getSelectedImage()->getPosition(), engine::Vec2(24, 22));
}

// A caption belongs to its button: a tap anywhere on the words works the button.
TEST_F(MainMenu, TheWordsUnderHowToPlayAndRecordsAnswerATap) {
    const struct {
        int caption;
        // Called after the tap and one frame. The loading screen serves several destinations, so
        // the first case also has to check the next scene.
        std::function<bool()> opened;
    } cases[] = {
        {QRN_MainMenuOrvek::kTagHowToPlayCaption,
         [this] { return screen<QRN_Loading>() && shared()->nextScene == kNextSceneTutorial; }},
        {QRN_MainMenuOrvek::kTagRecordsCaption,
         [this] { return screen<QRN_RecordsOrvek>() != nullptr; }},
    };
    for (const auto& c : cases) {
        for (const float share : {0.05f, 0.5f, 0.95f}) {  // its left end, middle, right end
            SCOPED_TRACE(std::to_string(c.caption) + " at " + std::to_string(share));
            // Opened again for every tap, because a tap that works leaves the menu.
            QRN_MainMenuOrvek* menu = openMenu();
            ASSERT_NE(menu, nullptr);
            const engine::Rect words = menu->getChildByTag(c.caption)->boundingBox();
            // For words 200 units wide, the shares tap 10 units in from the left end, at the
            // middle, and 10 units in from the right end, all at half height.
            tap(engine::Vec2(words.minX() + share * words.size.width, words.midY()));
            runFrames(1);
            EXPECT_TRUE(c.opened());
        }
    }
}

TEST_F(MainMenu, MenuMusicStartsOverOnlyAfterAReturnFromAGame) {
    openMenu();
    EXPECT_EQ(musicStarts(), 0) << "first visit: the splash's music goes on";

    // Launch, records, back: still not restarted.
    menuItem(18)->activate();
    runFrames(1);
    ASSERT_NE(screen<QRN_RecordsOrvek>(), nullptr);
    // Tags belong to a screen: 2 is the way back on the records screen, but the pit stop on the
    // main menu.
    menuItem(2)->activate();
    runFrames(1);
    ASSERT_NE(screen<QRN_MainMenuOrvek>(), nullptr);
    EXPECT_EQ(musicStarts(), 0);

    // Once a game has sent the player back, every build restarts it, also from about.
    shared()->nextScene = kNextSceneMainMenu;
    start(QRN_MainMenuOrvek::scene());
    EXPECT_EQ(musicStarts(), 1);
    EXPECT_TRUE(audio_->currentMusicLoops());
    menuItem(6)->activate();
    runFrames(1);
    // The about screen's way back has tag 4 and leaves the next scene as it was, so the rebuilt
    // menu still sees a return from a game and starts the music a second time.
    menuItem(4)->activate();
    runFrames(1);
    EXPECT_EQ(musicStarts(), 2);
}

struct ControlCase {
    int tag;
    const char* name;
    std::function<void()> check;
};

TEST_F(MainMenu, EachTagDoesItsOneThing) {
    // Built before the loop and captured by reference, so it has to outlive the checks that
    // compare the opened address with it.
    const std::string quoteUrl = pitcrew::buildQuoteUrl();
    const ControlCase cases[] = {
        {2, "pit stop",
         [&] {
             EXPECT_TRUE(analyticsCalled("logEvent PIT_NOW timed"));
             // The pit stop and how to play both lead to the loading screen; the next scene is
             // what tells them apart.
             EXPECT_EQ(shared()->nextScene, kNextSceneNormalGame);
             EXPECT_NE(screen<QRN_Loading>(), nullptr);
         }},
        {6, "about", [&] { EXPECT_NE(screen<QRN_AboutOrvek>(), nullptr); }},
        {9, "get a quote",
         [&] {
             EXPECT_TRUE(analyticsCalled("logEvent GET_A_QUOTE timed"));
             // Comparing the whole list also rules out a second opening from one press.
             EXPECT_EQ(openedUrls_, std::vector<std::string>{quoteUrl});
             EXPECT_NE(screen<QRN_MainMenuOrvek>(), nullptr);
         }},
        {11, "how to play",
         [&] {
             EXPECT_EQ(shared()->nextScene, kNextSceneTutorial);
             EXPECT_NE(screen<QRN_Loading>(), nullptr);
         }},
        {15, "multiplayer",
         [&] {
             EXPECT_TRUE(analyticsCalled("logEvent MULTI_PLAYER"));
             EXPECT_EQ(screen<QRN_MainMenuOrvek>(), nullptr);
             // A failed assertion here leaves just this lambda, which is enough to keep the next
             // line from using a null scene.
             ASSERT_NE(engine::Director::instance().getRunningScene(), nullptr);
             EXPECT_NE(engine::Director::instance().getRunningScene()->getChildByTag(1), nullptr);
         }},
        {18, "records", [&] { EXPECT_NE(screen<QRN_RecordsOrvek>(), nullptr); }},
        {20, "sound",
         [&] {
             EXPECT_FALSE(shared()->isSoundOn);
             EXPECT_TRUE(logged("toggling sound : 0"));
             // Both volumes go to zero through the one switch, and the menu stays up.
             EXPECT_EQ(audio_->getBackgroundMusicVolume(), 0.0f);
             EXPECT_EQ(audio_->getEffectsVolume(), 0.0f);
             EXPECT_NE(screen<QRN_MainMenuOrvek>(), nullptr);
         }},
        {22, "exit",
         [&] {
             EXPECT_TRUE(logged("end analytics"));
             EXPECT_TRUE(analyticsCalled("endSession"));
             EXPECT_TRUE(engine::Director::instance().isEnded());
         }},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each control starts from a fresh launch.
        TearDown();
        // The framework has already set the fixture up once and will tear it down after the body,
        // so tearing down first and setting up second keeps the calls paired. The checks reach the
        // fixture's members when they run and therefore see this newest state.
        SetUp();
        openMenu();
        engine::MenuItem* item = menuItem(c.tag);
        ASSERT_NE(item, nullptr);
        // Calls the control directly, without a touch, so this test does not depend on where the
        // button lies.
        item->activate();
        runFrames(1);
        EXPECT_TRUE(logged("senderTag : " + std::to_string(c.tag)));
        c.check();
    }
}

TEST_F(MainMenu, SoundSwitchMutesRestoresAndShowsTheStoredStateWhenRebuilt) {
    openMenu();
    EXPECT_EQ(soundIndex(), 0);
    EXPECT_TRUE(shared()->isSoundOn);

    menuItem(20)->activate();
    EXPECT_EQ(soundIndex(), 1);
    EXPECT_EQ(audio_->getBackgroundMusicVolume(), 0.0f);

    menuItem(20)->activate();
    EXPECT_EQ(soundIndex(), 0);
    EXPECT_TRUE(logged("toggling sound : 1"));
    EXPECT_EQ(audio_->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(audio_->getEffectsVolume(), 1.0f);

    // Muted, away to the records and back: the switch still says sound off.
    menuItem(20)->activate();
    menuItem(18)->activate();
    runFrames(1);
    menuItem(2)->activate();
    runFrames(1);
    ASSERT_NE(screen<QRN_MainMenuOrvek>(), nullptr);
    // The rebuilt switch must start from the stored setting. If it began at sound on, its face
    // would disagree with the muted volume; the press below shows that it really goes from off to
    // on.
    EXPECT_EQ(soundIndex(), 1);
    EXPECT_EQ(audio_->getBackgroundMusicVolume(), 0.0f);
    menuItem(20)->activate();
    EXPECT_EQ(soundIndex(), 0);
    EXPECT_TRUE(shared()->isSoundOn);
}

TEST_F(MainMenu, FingersOnTheButtonsReachTheRedirector) {
    openMenu();
    // A tap where there is no control changes nothing.
    tap(engine::Vec2(700, 40));
    EXPECT_NE(screen<QRN_MainMenuOrvek>(), nullptr);
    // Even the log line is missing, so the tap reached no control at all, not merely one that did
    // nothing.
    EXPECT_FALSE(loggedContaining("senderTag"));

    tap(centreOf(menuItem(20)));
    EXPECT_TRUE(logged("senderTag : 20"));
    // The switch acts within the tap itself; the records screen below needs a frame before it is
    // running.
    EXPECT_FALSE(shared()->isSoundOn);

    tap(centreOf(menuItem(18)));
    runFrames(1);
    QRN_RecordsOrvek* records = screen<QRN_RecordsOrvek>();
    ASSERT_NE(records, nullptr);

    tap(centreOf(menuItem(QRN_RecordsOrvek::kTagMainMenu)));
    runFrames(1);
    EXPECT_NE(screen<QRN_MainMenuOrvek>(), nullptr);
    EXPECT_TRUE(logged("record redirector : 2"));
}

TEST_F(MainMenu, OnlyWebAddressesAreOpened) {
    // The address must begin with http or https and hold no space; an empty one is refused as
    // well. Both the returned value and the number of openings are checked, so a refusal cannot
    // open the page anyway.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/quote", true},
        {"http://example.com/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"https://exa mple.com/", false},
    };
    for (const auto& [url, opens] : cases) {
        openedUrls_.clear();
        EXPECT_EQ(pitcrew::openQuotePage(url), opens) << url;
        EXPECT_EQ(openedUrls_.size(), opens ? 1u : 0u) << url;
    }
}

}  // namespace
