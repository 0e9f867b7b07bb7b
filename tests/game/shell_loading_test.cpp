/*
 * Checks the loading screen, which empties the caches, shows a picture and after two and a half
 * seconds starts the scene chosen in nextScene. A test sets nextScene on the singleton before it
 * starts the screen, then lets time run or calls runNextScene itself. The results are read from
 * the director's running scene and from the isTutorial and isMultiplayer flags, which the loading
 * screen sets for the game.
 */
#include <string>

#include "app/loading_scene.h"
#include "app/state_report.h"
#include "menus/main_menu.h"
#include "shell_fixture.h"
#include "state/shared_class.h"

namespace {

class Loading : public ShellTest {
  protected:
    QRN_SharedClass* shared() const { return QRN_SharedClass::sharedInstance(); }
};

struct NextSceneCase {
    eNextScene nextScene;
    // The values both flags must have once the game has started.
    bool tutorial, multiplayer;
    const char* logLine;  // what the loading screen says of it, if anything
};

TEST_F(Loading, AfterTwoAndAHalfSecondsStartsWhatNextSceneNames) {
    const NextSceneCase games[] = {
        {kNextSceneNormalGame, false, false, "spNormal"},
        {kNextSceneTutorial, true, false, nullptr},
        {kNextSceneMultiplayerTurn, false, true, "Multiplayer"},
    };
    for (const NextSceneCase& c : games) {
        SCOPED_TRACE(c.nextScene);
        // Rebuilds the fixture by hand for each case. The pair keeps the test runner's own SetUp
        // and TearDown balanced.
        TearDown();
        SetUp();
        shared()->nextScene = c.nextScene;
        // The flags are stale from the last game until the loading screen sets them.
        shared()->isTutorial = !c.tutorial;
        shared()->isMultiplayer = !c.multiplayer;
        start(QRN_Loading::scene());
        EXPECT_TRUE(logged("loading initUI"));

        runSeconds(2.4);
        EXPECT_NE(screen<QRN_Loading>(), nullptr);
        EXPECT_FALSE(logged("going to next scene"));

        // Completes the 2.5 seconds and adds one frame at 60 per second, so the check does not
        // hang on rounding.
        runSeconds(0.1 + 1.0 / 60);
        EXPECT_TRUE(logged("going to next scene"));
        EXPECT_EQ(screen<QRN_Loading>(), nullptr);
        // Games put their layer at tag 1 of their scene.
        ASSERT_NE(engine::Director::instance().getRunningScene(), nullptr);
        EXPECT_NE(engine::Director::instance().getRunningScene()->getChildByTag(1), nullptr);
        EXPECT_EQ(shared()->isTutorial, c.tutorial);
        EXPECT_EQ(shared()->isMultiplayer, c.multiplayer);
        if (c.logLine) {
            EXPECT_TRUE(logged(c.logLine));
        }
    }
}

TEST_F(Loading, BackToTheMenuAlsoWakesAPausedDirector) {
    shared()->nextScene = kNextSceneMainMenu;
    start(QRN_Loading::scene());
    QRN_Loading* loading = screen<QRN_Loading>();
    ASSERT_NE(loading, nullptr);

    engine::Director::instance().pause();
    // Called directly, so the test does not depend on scheduled time passing while the director is
    // paused.
    loading->runNextScene();
    EXPECT_FALSE(engine::Director::instance().isPaused());
    // The director swaps scenes when a frame runs, so the menu cannot be looked for before this.
    runFrames(1);
    EXPECT_NE(screen<QRN_MainMenuOrvek>(), nullptr);
}

TEST_F(Loading, WithNoSceneChosenThePictureStays) {
    // Codes that start nothing. Ten seconds is four times the normal wait, and no replacement may
    // even be pending by then.
    for (int code : {0, 4, -1}) {
        shared()->nextScene = static_cast<eNextScene>(code);
        start(QRN_Loading::scene());
        runSeconds(10);
        EXPECT_NE(screen<QRN_Loading>(), nullptr) << code;
        EXPECT_EQ(engine::Director::instance().getPendingScene(), nullptr);
    }
}

TEST_F(Loading, EmptiesTheCachesAndFillsTheWindow) {
    engine::TextureCache::instance().addImage("imStock2.png");
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("main_menu.plist");
    // Guards the check below: a cache that was empty from the start would prove nothing.
    ASSERT_GT(engine::SpriteFrameCache::instance().size(), 0u);

    start(QRN_Loading::scene());
    EXPECT_EQ(engine::SpriteFrameCache::instance().size(), 0u);
    EXPECT_EQ(engine::TextureCache::instance().textureForKey("imStock2.png"), nullptr);

    // The picture is the first child, so it lies behind whatever is added later.
    auto* picture = dynamic_cast<engine::Sprite*>(screenNode()->getChildren().front().get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPictureName(), "imLoading.png");
    EXPECT_EQ(picture->boundingBox(), engine::Rect(0, 0, 960, 640));
}

}  // namespace
