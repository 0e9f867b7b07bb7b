/*
 * Hosts the game by wiring the engine's global singletons to objects owned here. The constructor
 * installs the log, trace and URL hooks once; each launch then resets the singletons and rebuilds
 * settings, sound, analytics, renderer and application in that order, after which frames can be
 * stepped. The hooks outlive a launch, so log lines and opened URLs pile up across launches.
 */
#include "in_process_game.h"

#include "engine/backend/fixed_step.h"
#include "engine/backend/recording_audio.h"
#include "engine/engine.h"
#include "fresh_game.h"
#include "state/shared_class.h"

namespace reliability {

namespace {
constexpr std::size_t kLogKept = 60;
}  // namespace

InProcessGame::InProcessGame(std::string settingsPath)
    : settingsPath_(std::move(settingsPath)), log_(kLogKept) {
    // A ring of kLogKept lines: the 61st line overwrites slot 0.
    engine::setLogSink([this](const std::string& line) { log_[logNext_++ % kLogKept] = line; });
    engine::setTraceSink([](const std::string&) {});
    engine::setUrlOpener([this](const std::string& url) {
        openedUrls_.push_back(url);
        return true;
    });
    engine::FileUtils::instance().setAssetRoot(PITCREW_TEST_ASSET_DIR);
}

InProcessGame::~InProcessGame() {
    pitcrew::test::resetEverySingleton();
    application_.reset();
    // These hooks capture this, so they must go before the members they write to.
    engine::setUrlOpener({});
    engine::setTraceSink({});
    engine::setLogSink({});
}

void InProcessGame::launch() {
    pitcrew::test::resetEverySingleton();
    engine::Director& director = engine::Director::instance();
    application_.reset();
    engine::Settings::instance().open(settingsPath_);
    engine::Audio::setInstance(std::make_unique<engine::RecordingAudio>());
    engine::Analytics::setInstance(std::make_unique<engine::LoggingAnalytics>());

    director.setRenderer(&renderer_);
    director.setFrameSize(GameApplication::kDesignWidth, GameApplication::kDesignHeight);
    application_ = std::make_unique<GameApplication>();
    application_->run();
    ++launches_;
}

void InProcessGame::frame() {
    engine::Director::instance().mainLoop(engine::kFixedFrameTime);
}

std::string InProcessGame::recentLog() const {
    std::string text;
    for (std::size_t i = 0; i < kLogKept; ++i) {
        // logNext_ % kLogKept is the oldest slot, so the text runs oldest first.
        const std::string& line = log_[(logNext_ + i) % kLogKept];
        if (!line.empty()) text += line + "\n";
    }
    return text;
}

}  // namespace reliability
