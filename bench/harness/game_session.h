#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/null_renderer.h"
#include "engine/backend/sdl_renderer.h"
#include "engine/geometry.h"
#include "engine/renderer.h"
#include "harness/software_target.h"
#include "harness/tee_renderer.h"

class AutoplayBot;

namespace bench {

// What the frames draw into.
enum class Drawing {
    Null,      // the null renderer: everything but rasterisation
    Software,  // the engine's SDL backend on SDL's software renderer, 960x640
    Both,      // both at once (for counts only; never timed)
};

// The game in this process, set up as the headless host sets it up: assets from the build
// tree, settings in a scratch file, sound recorded, 1/60 s a frame. The engine log is counted
// and dropped, so no terminal or file write lands inside a measured frame. One session per
// process: the game starts only once.
class GameSession {
  public:
    static GameSession& instance();
    ~GameSession();

    // Host set-up, the game's start and its first (splash) frame; the seconds that took.
    double boot();
    bool booted() const { return booted_; }

    void draw(Drawing drawing) { drawing_ = drawing; }
    engine::NullRenderer& nullRenderer() { return null_; }
    engine::SdlRenderer& sdlRenderer() { return *sdl_; }
    SoftwareTarget& softwareTarget() { return *target_; }

    // One frame of 1/60 s. When the bot plays, it reads the state and acts first; that is
    // not part of the seconds returned (mainLoop, plus finishing the software frame).
    double frame();
    // The seconds the bot took (state dump and decision) before the last frame.
    double lastBotSeconds() const { return lastBotSeconds_; }

    // The bot plays from the state (menus, the stop, Retry on the results) while active.
    void setBotPlaying(bool playing) { botPlaying_ = playing; }
    bool botPlaying() const { return botPlaying_; }
    // A fresh bot with nothing queued (after the session's own touches).
    void newBot();

    // Frames until `done` holds after one (true) or `maxFrames` ran (false).
    bool runUntil(const std::function<bool()>& done, int maxFrames);
    void runFrames(int n);
    // The session's own finger, at a design point, through the touch path (no frame runs).
    void fingerDown(engine::Vec2 designPoint);
    void fingerMove(engine::Vec2 designPoint);
    void fingerUp(engine::Vec2 designPoint);

    std::uint64_t logLines() const { return logLines_; }

  private:
    GameSession();
    void feed(int phase, int id, engine::Vec2 p);

    bool booted_ = false;
    Drawing drawing_ = Drawing::Null;
    engine::NullRenderer null_;
    std::unique_ptr<SoftwareTarget> target_;
    std::unique_ptr<engine::SdlRenderer> sdl_;
    std::unique_ptr<TeeRenderer> both_;
    std::unique_ptr<AutoplayBot> bot_;
    bool botPlaying_ = true;
    double lastBotSeconds_ = 0;
    std::uint64_t logLines_ = 0;
    std::string settingsDir_;
};

}  // namespace bench
