#pragma once

#include <array>
#include <deque>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/geometry.h"

// Plays whole pit stops the way a quick player would: it reads only the `state` dump and
// acts only through touches, so it exercises exactly what a finger can do.
class AutoplayBot {
  public:
    // Where the bot's touches go (design units; the host converts them like a finger's).
    struct Fingers {
        std::function<void(int id, engine::Vec2 p)> down, move, up;
    };
    using StopTimes = std::array<std::string, 7>;
    // What a drill's results said: its time, its best line and the new-best-or-gap line.
    struct DrillRun {
        std::string time, best, comparison;
    };

    // With a `drill` name ("jack", "gas", "tire") the bot plays that drill from the records
    // screen instead of whole stops from the main menu.
    AutoplayBot(int stops, std::string drill, Fingers fingers);
    AutoplayBot(int stops, Fingers fingers) : AutoplayBot(stops, "", std::move(fingers)) {}

    // Called once before every frame with the current state.
    void beforeFrame(const nlohmann::json& state);
    // The same, reading the state only in frames where the bot has to decide: building the
    // dump costs more than the game's own frame.
    void beforeFrame(const std::function<nlohmann::json()>& readState);
    bool finished() const { return finished_; }
    // The seven results texts of each finished stop, in order.
    const std::vector<StopTimes>& stops() const { return stops_; }
    const std::vector<DrillRun>& drillRuns() const { return drillRuns_; }
    const std::string& drill() const { return drill_; }
    // A stop that does not end within this many frames means the bot is stuck.
    bool stuck() const { return stuck_; }

  private:
    struct Event {
        enum Kind { Down, Move, Up, Wait } kind;
        engine::Vec2 point;
    };
    void decide(const nlohmann::json& state);
    void decideInGame(const nlohmann::json& state);
    void tap(engine::Vec2 p);
    void drag(engine::Vec2 from, engine::Vec2 to, int steps);
    void pump(engine::Vec2 from, float travel, int strokes);
    void wait(int frames);
    bool tapMenuItem(const nlohmann::json& state, int tag);
    // Takes a finished run's results once, then presses Retry (or stops when enough ran).
    void takeResults(std::size_t finishedRuns);

    int stopsWanted_;
    std::string drill_;
    std::vector<DrillRun> drillRuns_;
    Fingers fingers_;
    std::deque<Event> queue_;
    std::vector<StopTimes> stops_;
    bool finished_ = false;
    bool stuck_ = false;
    bool resultsTaken_ = false;
    long framesInStop_ = 0;
};
