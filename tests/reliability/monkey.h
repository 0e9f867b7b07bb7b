#pragma once

// A seeded stream of touches over the whole game: taps, drags, pumps and several fingers at
// once, half of them aimed at what the state line says is there (menu items, pit objects,
// the airgun buttons, the drag targets), the rest anywhere, on screen or off; the
// application going to the background and coming back; turn states delivered from another
// thread; and now and then the autoplay bot playing a stop to its end, so the results and
// the records get their turn. Exiting from the main menu ends the game, which is launched
// again. After every frame the rules every screen must keep are checked.

#include <cstdint>
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "autoplay_bot.h"
#include "engine/geometry.h"
#include "in_process_game.h"
#include "multiplayer/turn_state.h"

namespace reliability {

struct MonkeyReport {
    std::uint64_t digest = 0;  // of every frame's state: equal for equal seeds
    std::string failure;       // the first rule broken, with where and when; empty if none
    std::set<std::string> screens;
    int launches = 0, turnStates = 0, stopsFinished = 0, touches = 0;
};

class Monkey {
  public:
    Monkey(std::uint64_t seed, const std::string& settingsPath);
    ~Monkey();

    // Plays `frames` frames of 1/60 s, stopping at the first broken rule.
    MonkeyReport play(int frames);

  private:
    struct Event {
        enum Kind { Down, Move, Up, Background, Foreground, Cancel, Turn } kind;
        int finger = 0;
        engine::Vec2 point = {};
        bool ownTurn = false;  // a Turn that lets the local player play
    };
    using Frame = std::vector<Event>;

    // --- what to do next
    void decide(const nlohmann::json& state);
    void chaos(const nlohmann::json& state);
    // A step towards the next screen of a tour of the menus, then a while of chaos there.
    void navigate(const nlohmann::json& state);
    bool tapMenuItem(const nlohmann::json& state, int tag);
    engine::Vec2 somewhere();
    engine::Vec2 aimed(const nlohmann::json& state);
    void tap(engine::Vec2 p, int finger);
    void drag(engine::Vec2 from, engine::Vec2 to, int steps, int finger);
    void pump(engine::Vec2 at, int strokes);
    void severalFingers(const nlohmann::json& state);
    void awayAndBack();
    void waitFrames(int n);
    bool startBot(const std::string& screen);
    void runBot(const nlohmann::json& state);
    pitcrew::TurnState randomTurnState(bool ownTurn);

    // --- doing it
    void perform(const Frame& frame);
    void touch(int phase, const std::vector<std::pair<int, engine::Vec2>>& points);

    // --- the rules
    void check(const nlohmann::json& state);
    void fail(const std::string& what, const nlohmann::json& state);
    void relaunch(const nlohmann::json& state);

    std::mt19937_64 random_;
    InProcessGame game_;
    std::deque<Frame> queue_;
    std::set<int> fingersDown_;
    std::unique_ptr<AutoplayBot> bot_;
    int botFrames_ = 0;
    Frame botEvents_;
    MonkeyReport report_;
    int frame_ = 0;
    // What the rules remember between frames.
    std::vector<float> bestSoFar_;
    const void* stopLayer_ = nullptr;
    double stopClock_ = -1;
    std::string expectedUserName_;
    bool turnPending_ = false;
    bool resultsShown_ = false;
    int dwellUntil_ = 0;
};

}  // namespace reliability
