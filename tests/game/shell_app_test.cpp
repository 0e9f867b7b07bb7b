/*
 * Checks how the application starts, comes back and fits its picture to the display. The first
 * rendererStarted call creates the application and its splash scene; a later one keeps both and
 * posts the event that has textures restored. The application and the director are shared by the
 * whole process, so the order of tests matters and changed values are put back.
 */
#include <algorithm>
#include <cmath>

#include "app/app_entry.h"
#include "app/game_application.h"
#include "app/splash_scene.h"
#include "engine/backend/null_renderer.h"
#include "shell_fixture.h"

namespace {

class AppEntry : public ShellTest {};

TEST_F(AppEntry, FirstSurfaceLaunchesTheSplashLaterOnesOnlyRestoreTextures) {
    // The launch happens once per process, so after an earlier one there is no first surface left
    // to test.
    if (pitcrew::applicationStarted()) GTEST_SKIP() << "the application was launched earlier";
    engine::Director& director = engine::Director::instance();
    // These values differ from the ones the launch sets, so 960 by 640 and 1/60 below prove that
    // the launch set them.
    director.setDesignResolution(480, 320);
    director.setAnimationInterval(0.5);

    pitcrew::rendererStarted(1280, 800);
    ASSERT_TRUE(pitcrew::applicationStarted());
    engine::Application* app = engine::Application::getInstance();
    ASSERT_NE(dynamic_cast<GameApplication*>(app), nullptr);
    EXPECT_EQ(director.getFrameSize(), engine::Size(1280, 800));
    EXPECT_EQ(director.getWinSize(), engine::Size(960, 640));
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
    // The launch only queues the splash; it becomes the running scene with the next frame.
    runFrames(1);
    engine::Scene* splash = director.getRunningScene();
    ASSERT_NE(screen<SplashScene>(), nullptr);

    // The surface comes back: same application, same splash, textures restored.
    const auto postedBefore = std::count(engine::NotificationCenter::instance().posted().begin(),
                                         engine::NotificationCenter::instance().posted().end(),
                                         "event_come_to_foreground");
    // The director holds just a pointer to this local renderer, so it is taken out again before
    // the test ends.
    engine::NullRenderer renderer;
    director.setRenderer(&renderer);
    pitcrew::rendererStarted(1280, 800);
    director.setRenderer(nullptr);
    const auto& posted = engine::NotificationCenter::instance().posted();
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "event_come_to_foreground"),
              postedBefore + 1);
    EXPECT_EQ(engine::Application::getInstance(), app);
    // A second launch would have queued another splash here.
    EXPECT_EQ(director.getPendingScene(), nullptr);
    runFrames(1);
    EXPECT_EQ(director.getRunningScene(), splash);

    // Background and foreground pause and resume the whole game.
    app->applicationDidEnterBackground();
    EXPECT_TRUE(logged("app pause"));
    EXPECT_TRUE(director.isPaused());
    app->applicationWillEnterForeground();
    EXPECT_TRUE(logged("app resume"));
    EXPECT_FALSE(director.isPaused());
}

TEST_F(AppEntry, ShowAllKeepsTheWholeDesignAreaWithBars) {
    struct FitCase {
        float w, h;
        engine::Rect area;
    };
    // The smaller of the two scales wins. For 1024 by 768 that is 1024 / 960 = 1.0667, so the
    // height is 682.67 and the remaining 85.33 is split into two bars of 42.67. For 1920 by 1080
    // it is 1080 / 640 = 1.6875, which gives a width of 1620 and bars of 150.
    const FitCase cases[] = {
        {960, 640, {0, 0, 960, 640}},
        {1024, 768, {0, 42.f + 2.f / 3, 1024, 682.f + 2.f / 3}},  // 4:3, bars above and below
        {1920, 1080, {150, 0, 1620, 1080}},                       // 16:9, bars at the sides
    };
    engine::Director& director = engine::Director::instance();
    for (const FitCase& c : cases) {
        director.setFrameSize(c.w, c.h);
        const engine::Viewport v = director.getViewport();
        EXPECT_NEAR(v.designArea.origin.x, c.area.origin.x, 0.01) << c.w;
        EXPECT_NEAR(v.designArea.origin.y, c.area.origin.y, 0.01) << c.w;
        EXPECT_NEAR(v.designArea.size.width, c.area.size.width, 0.01) << c.w;
        EXPECT_NEAR(v.designArea.size.height, c.area.size.height, 0.01) << c.w;
        // Game code goes on working in design units, whatever the size of the display.
        EXPECT_EQ(director.getWinSize(), engine::Size(960, 640));
    }
    // The director outlives this test, and later ones should not inherit the last case's frame
    // size.
    director.setFrameSize(960, 640);
}

}  // namespace
