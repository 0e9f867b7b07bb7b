/*
 * Gives each test a freshly reset game whose outside effects land in members the test can read.
 * SetUp swaps the log, trace and URL hooks for recorders, resets the singletons, then installs
 * settings, audio and analytics. After that start(), runFrames() and tap() push the director's
 * main loop in fixed steps. TearDown resets the world again, deletes the settings folder and puts
 * the old hooks back.
 */
#include "shell_fixture.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/backend/fixed_step.h"
#include "engine/backend/recording_audio.h"
#include "fresh_game.h"
#include "layout/vq_scene_mgr.h"
#include "state/shared_class.h"

namespace {

// Each test's settings in a folder of its own: the game keeps files beside the settings (the
// kept replays, a round's replay), and tests running side by side must not share them.
std::string freshSettingsPath() {
    // The process id separates test programs running side by side, and the counter separates cases
    // within one process.
    static int counter = 0;
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("pitcrew_shell_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    return (dir / "settings.json").string();
}
}  // namespace

void ShellTest::SetUp() {
    logLines_.clear();
    trace_.clear();
    openedUrls_.clear();
    // The recorders capture this fixture, so they must be gone before it is destroyed; the hooks
    // they replace are kept for TearDown.
    oldLog_ = engine::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
    oldTrace_ = engine::setTraceSink([this](const std::string& text) { trace_ += text; });
    oldOpener_ = engine::setUrlOpener([this](const std::string& url) {
        openedUrls_.push_back(url);
        return true;
    });

    pitcrew::test::resetEverySingleton();
    engine::Director& director = engine::Director::instance();
    director.setFrameSize(960, 640);
    director.setDesignResolution(960, 640);
    director.setAnimationInterval(engine::kFixedFrameTime);

    engine::FileUtils::instance().setAssetRoot(PITCREW_TEST_ASSET_DIR);

    settingsPath_ = freshSettingsPath();
    engine::Settings::instance().open(settingsPath_);
    engine::Settings::instance().clearInMemory();

    auto audio = std::make_unique<engine::RecordingAudio>();
    // The plain pointer is taken before the move empties the unique_ptr. It does not own the
    // recorder.
    audio_ = audio.get();
    engine::Audio::setInstance(std::move(audio));
    auto analytics = std::make_unique<engine::LoggingAnalytics>();
    analytics_ = analytics.get();
    engine::Analytics::setInstance(std::move(analytics));
}

void ShellTest::TearDown() {
    pitcrew::test::resetEverySingleton();
    std::error_code ignored;
    // The parent is the folder freshSettingsPath() made for this case alone. The error code keeps
    // a failed removal from throwing.
    std::filesystem::remove_all(std::filesystem::path(settingsPath_).parent_path(), ignored);
    engine::setUrlOpener(oldOpener_);
    engine::setTraceSink(oldTrace_);
    engine::setLogSink(oldLog_);
}

void ShellTest::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine::Director::instance().mainLoop(engine::kFixedFrameTime);
}

void ShellTest::runSeconds(double seconds) {
    // Rounds to the nearest frame: at 60 frames a second 0.03 s is 1.8, so 2 frames run where
    // truncating would run 1.
    runFrames(static_cast<int>(std::lround(seconds * engine::kFixedFramesPerSecond)));
}

void ShellTest::start(engine::Scene* scene) {
    engine::Director::instance().runWithScene(scene);
    runFrames(1);
}

engine::Node* ShellTest::screenNode() const {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front().get();
}

engine::MenuItem* ShellTest::menuItem(int tag) const {
    engine::Node* layer = screenNode();
    if (!layer) return nullptr;
    engine::Node* menu = layer->getChildByTag(VQEngine::VQSceneMgr::kMenuTag);
    if (!menu) return nullptr;
    // The cast also yields null for a tagged child that is not a menu item.
    return dynamic_cast<engine::MenuItem*>(menu->getChildByTag(tag));
}

engine::Vec2 ShellTest::centreOf(const engine::MenuItem* item) const {
    const engine::Rect box = item->worldBoundingBox();
    return engine::Vec2(box.midX(), box.midY());
}

void ShellTest::tap(const engine::Vec2& designPoint) {
    engine::Director& director = engine::Director::instance();
    const engine::Vec2 view = director.convertToView(designPoint);
    director.touchesBegan({{0, view.x, view.y}});
    // A frame runs between down and up, so the scene gets an update with the finger held. Both
    // events carry id 0 and the same view point, which makes them one still finger.
    runFrames(1);
    director.touchesEnded({{0, view.x, view.y}});
    runFrames(1);
}

bool ShellTest::logged(const std::string& line) const {
    for (const auto& l : logLines_) {
        if (l == line) return true;
    }
    return false;
}

bool ShellTest::loggedContaining(const std::string& text) const {
    for (const auto& l : logLines_) {
        if (l.find(text) != std::string::npos) return true;
    }
    return false;
}
