#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/backend/fixed_step.h"
#include "engine/backend/null_renderer.h"
#include "engine/backend/recording_audio.h"
#include "engine/geometry.h"
#include "engine/renderer.h"
#include "game/pit_task.h"
#include "game/single_in_game.h"

class QRN_Car;
class QRN_Hud;

namespace pitcrew::test {

// A fresh engine for one test: the generated assets, a 960x640 view, a null renderer,
// recording audio, a throw-away settings file, launch-fresh shared state, and the log
// kept instead of printed. Undone when it goes.
class GameWorld {
  public:
    GameWorld();
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    engine::RecordingAudio& audio() const { return *audio_; }
    const std::vector<std::string>& logLines() const { return log_; }
    int timesLogged(const std::string& line) const;

  private:
    std::unique_ptr<engine::NullRenderer> renderer_;
    engine::RecordingAudio* audio_ = nullptr;
    std::vector<std::string> log_;
    std::string settingsDir_;
};

// One pit stop (normal or tutorial) run in its own GameWorld. Frames are exactly 1/60 s;
// touches go in as view points through the director, like a finger.
class GameScenario {
  public:
    static constexpr float kFrame = engine::kFixedFrameTime;

    explicit GameScenario(bool tutorial = false);
    // A stop of any game type (the practice drills among them), started as the loading
    // screen starts it.
    explicit GameScenario(ePitGameType type);
    // Entered the way a player enters it: through the loading screen, which is shown until
    // the stop's first frame.
    struct ThroughLoadingScreen {};
    GameScenario(bool tutorial, ThroughLoadingScreen);
    GameScenario(const GameScenario&) = delete;
    GameScenario& operator=(const GameScenario&) = delete;

    GameWorld& world() { return world_; }
    QRN_SingleInGame& game() const;
    QRN_Car& car() const;
    QRN_Hud& hud() const;
    int timesLogged(const std::string& line) const { return world_.timesLogged(line); }

    void frames(int n = 1);
    // Frames until the car has parked and switched touch input on; the frame count then
    // is `playableFrame()`.
    void untilPlayable();
    std::uint64_t playableFrame() const { return playableFrame_; }
    std::uint64_t frameCount() const;

    // --- fingers, in design units, on the screen (a touch off it fails the test); each event
    // is followed by one frame
    void down(int id, const engine::Vec2& p);
    void move(int id, const engine::Vec2& p);
    void up(int id, const engine::Vec2& p);
    void cancel(int id, const engine::Vec2& p);
    // Several fingers moving in one event.
    void moveAll(const std::vector<std::pair<int, engine::Vec2>>& points);
    void tap(const engine::Vec2& p);
    // Down at `from`, `steps` moves (one a frame) in equal parts to `to`, then up there.
    void drag(const engine::Vec2& from, const engine::Vec2& to, int steps, int id = 0);
    // A point of the object, on screen, where a finger can take hold of it.
    engine::Vec2 grabPoint(const QRN_PitTask* task) const;
    // A point of the gas can as drawn: it hangs below its centre (the top of the can),
    // `depth` units down.
    static constexpr float kCanSpout = 6, kCanMiddle = 65, kCanBottom = 120;
    engine::Vec2 pointOnCan(float depth) const;
    // The highest row a finger reaches.
    static constexpr float kTopRow = 639;
    // Takes the can at `grab` and carries that point onto the filler's ring, or as near as a
    // finger gets to it (the top row), then lets go.
    void bringCanToRing(const engine::Vec2& grab);
    // Drags the object by its grab point so that its centre would end on `target`.
    void dragTaskTo(const QRN_PitTask* task, const engine::Vec2& target, int steps = 24,
                    bool release = true, int id = 0);

    // --- objects
    QRN_PitTask* task(ePitTaskType type) const;
    QRN_PitTask* nut(int index) const;

    // --- whole jobs, each played through touches and waited out
    // The can by its middle, carried onto the ring, and the fill waited out.
    void fillGas();
    void pumpJackToTop();
    void setAirgun(bool tighten);
    void workAllNuts();
    void fitNewTire();
    void pressDropJack();
    void waitForFlip();
    void wipeWindshield();
    // The car up, the five nuts off, the new tire on, the five nuts tight (the airgun set to
    // loosen at the start).
    void changeWheel();
    // Both sides as a player would, up to (and including) the second drop-jack press. The
    // frame counts of the marks are kept.
    void playFirstSide();
    // The tutorial's first side, in the order its cards ask for, up to the flip.
    void playGuidedFirstSide();
    // From the flip up to the moment the windshield is the only job left.
    void playSecondSideUntilWindshield();
    void playWholeStop();
    // Frame counts at the moments the clock cares about (the count when the event went in,
    // or after the frame in which the change happened).
    std::uint64_t firstTouchFrame = 0, firstDropFrame = 0, flipFrame = 0, secondDropFrame = 0;
    std::uint64_t gasDoneFrame = 0;
    std::uint64_t lugStartFrame[2] = {0, 0};
    // Frames during which the jack was held before the car was up, both sides together.
    std::uint64_t jackFrames = 0;
    std::size_t bytesBeforeFlip = 0, bytesAfterFlip = 0;

  private:
    void send(int phase, int id, const engine::Vec2& p);
    GameWorld world_;
    std::uint64_t playableFrame_ = 0;
};

}  // namespace pitcrew::test
