/*
 * Runs the game inside the benchmark process and steps it one frame at a time, timing the engine's
 * loop apart from the bot that plays it. The constructor builds the drawing targets and the bot;
 * boot() then sets up logging, assets, settings, audio and a renderer before it starts the game
 * and runs a first frame. After that, runUntil() and runFrames() advance through frame(), which
 * picks the renderer from the current drawing mode each time. Touches from the bot and from the
 * session's own finger both go through feed().
 */
#include "harness/game_session.h"

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "app/app_entry.h"
#include "app/state_report.h"
#include "autoplay_bot.h"
#include "engine/audio.h"
#include "engine/backend/fixed_step.h"
#include "engine/backend/recording_audio.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "harness/stopwatch.h"

namespace bench {

namespace {
constexpr int kViewW = 960, kViewH = 640;
// The bot stops after this many stops; the session never plays that many.
constexpr int kBotStops = 1 << 20;
constexpr int kOwnFinger = 7;
}  // namespace

GameSession& GameSession::instance() {
    static GameSession session;
    return session;
}

GameSession::GameSession() {
    target_ = std::make_unique<SoftwareTarget>(kViewW, kViewH);
    sdl_ = std::make_unique<engine::SdlRenderer>(target_->renderer());
    // Copies held as the window's renderer holds them: each picture once, on the device.
    sdl_->setReleasesUploadedPixels(true);
    both_ = std::make_unique<TeeRenderer>(null_, *sdl_);
    newBot();
}

// The director was given a pointer to a renderer this object owns, so the game is ended and the
// pointer cleared here, before the members are destroyed. An empty settings path means boot()
// never chose one, so there is nothing to remove.
GameSession::~GameSession() {
    engine::Director& director = engine::Director::instance();
    if (booted_ && !director.isEnded()) director.end();
    director.setRenderer(nullptr);
    if (!settingsDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(settingsDir_, ignored);
    }
}

double GameSession::boot() {
    Stopwatch watch;
    engine::setLogSink([this](const std::string&) { ++logLines_; });
    engine::setTraceSink([this](const std::string&) { ++logLines_; });
    if (SDL_Init(0) != 0) engine::log("bench: SDL did not start: %s", SDL_GetError());
    engine::FileUtils::instance().setAssetRoot(PITCREW_BENCH_ASSET_DIR);
    settingsDir_ =
        (std::filesystem::temp_directory_path() / ("pitcrew-bench-" + std::to_string(getpid())))
            .string();
    std::filesystem::create_directories(settingsDir_);
    engine::Settings::instance().open(settingsDir_ + "/settings.json");
    engine::Audio::setInstance(std::make_unique<engine::RecordingAudio>());
    engine::Director::instance().setRenderer(&null_);
    pitcrew::rendererStarted(kViewW, kViewH);
    frame();
    booted_ = true;
    return watch.seconds();
}

void GameSession::newBot() {
    bot_ = std::make_unique<AutoplayBot>(
        kBotStops, AutoplayBot::Fingers{[this](int id, engine::Vec2 p) { feed(0, id, p); },
                                        [this](int id, engine::Vec2 p) { feed(1, id, p); },
                                        [this](int id, engine::Vec2 p) { feed(2, id, p); }});
}

// Phase 0 is a press, 1 a move and 2 a release; another value sends nothing. Points come in design
// units and are turned into view coordinates first.
void GameSession::feed(int phase, int id, engine::Vec2 p) {
    engine::Director& director = engine::Director::instance();
    const engine::Vec2 view = director.convertToView(p);
    const std::vector<engine::TouchPoint> points{{id, view.x, view.y}};
    if (phase == 0) director.touchesBegan(points);
    if (phase == 1) director.touchesMoved(points);
    if (phase == 2) director.touchesEnded(points);
}

double GameSession::frame() {
    engine::Director& director = engine::Director::instance();
    lastBotSeconds_ = 0;
    if (botPlaying_) {
        Stopwatch bot;
        bot_->beforeFrame(pitcrew::describeState);
        lastBotSeconds_ = bot.seconds();
    }
    engine::Renderer* renderer = &null_;
    if (drawing_ == Drawing::Software) renderer = sdl_.get();
    if (drawing_ == Drawing::Both) renderer = both_.get();
    director.setRenderer(renderer);

    Stopwatch watch;
    director.mainLoop(engine::kFixedFrameTime);
    // SDL may queue draw commands, so the flush belongs inside the timed span; without it, part of
    // the drawing could fall outside the figure.
    if (drawing_ != Drawing::Null) target_->finishFrame();
    return watch.seconds();
}

bool GameSession::runUntil(const std::function<bool()>& done, int maxFrames) {
    // The condition is tested only after a frame, so one runs even if it already holds; a limit of
    // zero runs none and gives false.
    for (int i = 0; i < maxFrames; ++i) {
        frame();
        if (done()) return true;
    }
    return false;
}

void GameSession::runFrames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void GameSession::fingerDown(engine::Vec2 designPoint) {
    feed(0, kOwnFinger, designPoint);
}

void GameSession::fingerMove(engine::Vec2 designPoint) {
    feed(1, kOwnFinger, designPoint);
}

void GameSession::fingerUp(engine::Vec2 designPoint) {
    feed(2, kOwnFinger, designPoint);
}

}  // namespace bench
