#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/screen_tag.h"
#include "app/state_reporter.h"
#include "engine/layer.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/touch.h"
#include "game/car_owner.h"
#include "game/pit_task.h"
#include "replay/replay_player.h"
#include "replay/replay_recorder.h"
#include "state/drill_records.h"

class QRN_Car;
class QRN_Hud;

enum ePitGameType {
    kPitGameNormal = 0,
    kPitGameSkillJack = 1,
    kPitGameSkillGas = 2,
    kPitGameSkillTire = 3,
    kPitGameTutorial = 4,
    kPitGameMultiplayer = 5,
};

// The layer on which every pit stop is played: scenery, car, HUD and pit objects, the clock,
// the jobs and the tutorial. Its operations live in one file per concern (scene, touch
// routing, lug work, drag jobs, side flip, clock, tutorial, end of stop, state report).
class QRN_SingleInGame : public engine::Layer,
                         public QRN_CarOwner,
                         public StateReporter,
                         public pitcrew::ReplayTarget {
  public:
    static constexpr int kLayerTag = pitcrew::kScreenTag;
    static constexpr int kExitButtonZ = 2147483646;
    static constexpr int kExitButtonTag = 10001;
    static constexpr int kCountdownZ = 10000;
    static constexpr int kTutorialCardZ = 10;
    static constexpr int kFingerMarkersZ = kExitButtonZ - 1;
    static constexpr float kNotMeasured = -1.0f;

    static engine::Scene* scene();
    static engine::Scene* tutorial();
    static engine::Scene* scene(ePitGameType type);
    // The same kind of stop started again straight from its results, on the pictures already
    // loaded: the car stands in the box while the countdown runs.
    static engine::Scene* restartScene(ePitGameType type);
    static QRN_SingleInGame* create();
    bool init() override;
    ~QRN_SingleInGame() override;

    // --- scene set-up and loop
    void initUI();
    void initTasks() override;
    void setPitStart();
    void updateLoop(float dt);
    void hideCountdown();
    void gotoMainMenu();

    // --- touch routing
    void onTouchesBegan(const engine::TouchSet& touches) override;
    void onTouchesMoved(const engine::TouchSet& touches) override;
    void onTouchesEnded(const engine::TouchSet& touches) override;
    void onTouchesCancelled(const engine::TouchSet& touches) override;
    void ccTouchesBegan(const engine::TouchSet& touches);
    void ccTouchesMoved(const engine::TouchSet& touches);
    void ccTouchesEnded(const engine::TouchSet& touches);
    // The system took these fingers away (a call, the app going away): what they held goes
    // home and no tap happens.
    void releaseCancelledTouches(const engine::TouchSet& touches);
    void checkIfObjectTouchedAtPoint(const engine::Vec2& point, bool ended, engine::Touch* touch);
    void moveTouchedObjectToPoint(const engine::Vec2& previous, const engine::Vec2& current,
                                  engine::Touch* touch);

    // --- lug work
    void switchAirgun(bool tighten);
    void doRemoveLug(QRN_PitTask* nut);
    void doTightenLug(QRN_PitTask* nut);

    // --- drag jobs
    void doMoveNewTire(QRN_PitTask* tire, const engine::Vec2& candidate);
    void doMoveGasToPoint(QRN_PitTask* can, const engine::Vec2& candidate);
    void fillGas(float dt);
    void doMoveJackToPoint(QRN_PitTask* jack, const engine::Vec2& previous,
                           const engine::Vec2& current, const engine::Vec2& candidate);
    void doMoveWiperToPoint(QRN_PitTask* wiper, const engine::Vec2& candidate);
    // Where each drag job ends on the side being worked.
    engine::Vec2 tireTarget() const;
    engine::Vec2 fillerTarget() const;
    static engine::Vec2 wiperTarget();
    // The jack handle's travel: it never leaves [jackLowestY, jackHighestY].
    float jackLowestY() const;
    float jackHighestY() const;

    // --- tutorial
    void checkTutorial(const engine::Vec2& point, bool ended);
    void showTutorialCard(const std::string& image);

    // --- side completion and flip
    void checkIfJackAndLugComplete();
    void jackCompleteLift() override;
    void checkToFlipOrShowDropJack();
    void doDropJack();
    void doFlipAllObjects() override;
    void resetAllTasksPosition();
    void resetPositionOfTask(QRN_PitTask* task);

    // --- clock
    void timeStats(float dt);

    // --- end of the stop
    void displayResults() override;
    void displaySummary();

    // --- practice drills: one job of the first side, timed alone
    static bool isDrillType(ePitGameType type);
    bool isDrill() const { return isDrillType(gameType); }
    pitcrew::Drill drill() const;
    // Lays out only the drill's objects and controls (the tire drill's car stands lifted).
    void layoutDrill();
    bool drillJobDone() const;
    // Stops the clock and shows the drill's results.
    void finishDrill();
    void displayDrillResults();

    void describeState(nlohmann::json& out) const override;

    // --- replays: every stop is recorded as it is played; a replay can be played instead
    // A scene that plays `replay` instead of taking the player's touches: nothing it does is
    // recorded or written to the records, and a tap on the exit button leaves at any moment.
    static engine::Scene* watchScene(const pitcrew::Replay& replay);
    std::uint32_t replayStep() const override { return stepsRun; }
    bool takesPlayedTouches() const override;
    void playTouches(char kind, const engine::TouchSet& set) override;
    bool isWatching() const { return replayPlayer != nullptr; }
    // The stop has ended and its result is in the replay.
    bool isReplayFinished() const { return bReplayFinished; }
    const pitcrew::ReplayRecorder& recorder() const { return replayRecorder; }
    // A job finished: noted for splits against the best run.
    void noteJobDone(const char* job);
    // The hash of the game's state, to compare two runs of the same replay.
    std::string stateHash() const;

    pitcrew::ReplayRecorder replayRecorder;
    std::unique_ptr<pitcrew::ReplayPlayer> replayPlayer;
    std::uint32_t stepsRun = 0;  // game steps (updateLoop calls) since the stop began
    std::uint64_t pausesSeen = 0;
    bool bReplayFinished = false;
    std::uint32_t stepsAtEnd = 0;  // stepsRun when the stop ended
    bool bWatchExitPressed = false;
    // While watching: one marker per recorded finger down, above the game, under the exit.
    engine::Node* fingerMarkers = nullptr;

    ePitGameType gameType = kPitGameNormal;
    engine::Size winSize;
    engine::Sprite* bgSprite = nullptr;
    QRN_Car* car = nullptr;
    QRN_Hud* hud = nullptr;
    std::vector<engine::RefPtr<QRN_PitTask>> tasksArray;

    float totalTime = kNotMeasured;
    float firstSideTime = kNotMeasured;
    float secondSideTime = kNotMeasured;
    float reactionTime = kNotMeasured;
    float jackTime = kNotMeasured;
    float lugTime = kNotMeasured;
    float gasTime = kNotMeasured;

    bool bPitStarted = false;
    bool bObjectTouched = false;
    bool bFlippedSide = false;
    bool bWheelOff = false;
    bool bLugWorkStarted = false;
    bool bJackInProgress = false;
    bool bGasInProgress = false;
    bool bFillGas = false;
    int gasFillsDone = 0;
    float gasFillTimer = 0;
    int gasPercent = 0;
    bool bDropJackPressed = false;
    bool bWindshieldDone = false;
    bool bTightenMode = false;
    int wrongToolCount = 0;
    bool bTutorial = false;
    bool bTutorialDone = false;
    ePitTaskType tutorialStep = kPitTaskGas;
    bool bExitPressed = false;

    engine::Sprite* tutorialCard = nullptr;
    engine::Sprite* lugGunSprite = nullptr;
    engine::Sprite* loosenButton = nullptr;
    engine::Sprite* tightenButton = nullptr;
    engine::Sprite* switchGunHint = nullptr;
    // The FUEL arrow under the filler of the side being worked.
    engine::Sprite* fuelHint = nullptr;
    engine::Sprite* countdownSprite = nullptr;
    engine::RefPtr<engine::Layer> windshieldLayer;
    engine::Sprite* windshieldDirt = nullptr;
    engine::RefPtr<engine::Sprite> exitButton;

  private:
    QRN_SingleInGame() = default;
    static engine::Scene* sceneWith(QRN_SingleInGame* layer, ePitGameType type);
    bool bCarParked = false;
    void resetFields();
    void showPlayControls();
    void startCountdown();
    void layoutTasks(bool tutorial);
    // How far the jack stands in from the screen edge on its side.
    static float jackEdgeInset(const QRN_PitTask* jack);
    // Where the new tire waits on the first side, left of the hub (the car at rest).
    engine::Vec2 firstSideTireHome(const QRN_PitTask* tire) const;
    // The airgun buttons' frames for a mode: the one in use shows pressed.
    static const char* loosenButtonFrame(bool tighten);
    static const char* tightenButtonFrame(bool tighten);
    void placeTask(QRN_PitTask* task, const engine::Vec2& position, engine::Node* parent, int z,
                   int tag);
    // The lug rules: what a touch on a nut does, by its state, the wheel and the gun mode.
    void workLugNut(QRN_PitTask* nut);
    void markWrongTool(QRN_PitTask* nut);
    void grabTask(QRN_PitTask* task, engine::Touch* touch);
    // Lets go of whatever `touch` holds, sending unfinished objects home.
    void releaseTask(QRN_PitTask* task);
    void releaseAllHeldBy(engine::Touch* touch);
    // True when the tutorial lets no touch reach objects of this kind yet.
    bool tutorialBlocks(const QRN_PitTask* task) const;
    // Every lug nut back on its ring, raised with the wheel.
    void raiseNutsWithWheel();
    void addFuelHint();
    // Puts the FUEL arrow under this side's filler and shows it while a can waits (called
    // whenever the side or the can's state changes).
    void placeFuelHint();
    void leaveTutorialForNormalGame(const engine::Vec2& point);
    void recordTouches(char kind, const engine::TouchSet& touches);
    // Leaves a watched replay on a tap of the exit button; other touches do nothing.
    void watchTouches(char kind, const engine::TouchSet& touches);
    void finishReplay();
    void startWatching(const pitcrew::Replay& replay);
    void showFingerMarkers();
    void stopWatching();
};
