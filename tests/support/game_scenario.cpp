/*
 * Plays a pit stop in tests by feeding touches to the director and stepping it in fixed frames.
 * Every finger helper ends in a director touch event followed by one frame, so the director's
 * frame count serves as the clock for all recorded marks. Small gestures build up into jobs, and
 * jobs into sides and whole stops; each job checks its result with a fatal assertion, and the
 * callers wrap it so that they stop too. The jobs depend on the state the earlier ones left, above
 * all the airgun's mode and which side is showing.
 */
#include "game_scenario.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "app/loading_scene.h"
#include "engine/backend/null_renderer.h"
#include "engine/backend/recording_audio.h"
#include "engine/engine.h"
#include "fresh_game.h"
#include "game/car.h"
#include "game/hud.h"
#include "game/lug_ring.h"
#include "state/shared_class.h"

namespace pitcrew::test {
namespace {
constexpr int kBegan = 0, kMoved = 1, kEnded = 2, kCancelled = 3;
// The car needs 6.375 s to park; anything much longer means it never will.
constexpr int kMaxFramesToPark = 60 * 8;
constexpr int kMaxFillFrames = 60 * 6;
constexpr int kMaxFlipFrames = 60 * 3;
// One pump is ten moves down and ten up, 20 units and one frame each, so 40 pumps give up after
// 800 frames.
constexpr int kMaxPumps = 40;
constexpr float kPumpStroke = 200;
constexpr int kPumpSteps = 10;
constexpr float kScreenMargin = 4;
constexpr int kDragSteps = 24;

// A player's finger can only touch the screen.
void expectOnScreen(const engine::Vec2& p) {
    // The upper bounds are exclusive: in a 640-high view y = 640 already fails, which is why
    // kTopRow is 639. The failure is not fatal, so the touch is still sent.
    const engine::Size win = engine::Director::instance().getWinSize();
    EXPECT_TRUE(p.x >= 0 && p.x < win.width && p.y >= 0 && p.y < win.height)
        << "no finger touches (" << p.x << ", " << p.y << "): it is off the screen";
}
}  // namespace

GameWorld::GameWorld() {
    resetEverySingleton();
    engine::Director& director = engine::Director::instance();
    engine::FileUtils::instance().setAssetRoot(PITCREW_TEST_ASSET_DIR);
    director.setFrameSize(960, 640);
    director.setDesignResolution(960, 640);
    director.setAnimationInterval(GameScenario::kFrame);
    renderer_ = std::make_unique<engine::NullRenderer>();
    director.setRenderer(renderer_.get());

    // Audio takes ownership of the recorder; the raw pointer is taken before the move so that
    // tests can still read it.
    auto audio = std::make_unique<engine::RecordingAudio>();
    audio_ = audio.get();
    engine::Audio::setInstance(std::move(audio));
    // The sink holds this object's address, so it has to be removed before log_ is destroyed.
    engine::setLogSink([this](const std::string& line) { log_.push_back(line); });
    engine::setTraceSink([](const std::string&) {});

    char dirTemplate[] = "/tmp/pitcrew-game-test-XXXXXX";
    settingsDir_ = mkdtemp(dirTemplate);
    engine::Settings::instance().clearInMemory();
    engine::Settings::instance().open(settingsDir_ + "/settings.json");
}

GameWorld::~GameWorld() {
    // Members are destroyed after this body, so the renderer and the log still exist while the
    // engine is reset.
    resetEverySingleton();
    engine::setLogSink(nullptr);
    engine::setTraceSink(nullptr);
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(settingsDir_, ignored);
}

int GameWorld::timesLogged(const std::string& line) const {
    return int(std::count(log_.begin(), log_.end(), line));
}

// world_ is a member, so the fresh engine is already in place when this body runs. The tutorial
// flag is set before the scene is created.
GameScenario::GameScenario(bool tutorial) {
    QRN_SharedClass::sharedInstance()->isTutorial = tutorial;
    engine::Director::instance().runWithScene(tutorial ? QRN_SingleInGame::tutorial()
                                                       : QRN_SingleInGame::scene());
    frames(1);
}

GameScenario::GameScenario(ePitGameType type) {
    QRN_SharedClass::sharedInstance()->isTutorial = type == kPitGameTutorial;
    engine::Director::instance().runWithScene(QRN_SingleInGame::scene(type));
    frames(1);
}

GameScenario::GameScenario(bool tutorial, ThroughLoadingScreen) {
    QRN_SharedClass::sharedInstance()->nextScene =
        tutorial ? kNextSceneTutorial : kNextSceneNormalGame;
    engine::Director& director = engine::Director::instance();
    director.runWithScene(QRN_Loading::scene());
    // The screen's own time in frames plus ten spare: a screen of 2 s would get about 130 frames
    // before the test fails.
    const int most = int(QRN_Loading::kShowSeconds / kFrame) + 10;
    for (int i = 0; i < most; ++i) {
        frames(1);
        engine::Scene* scene = director.getRunningScene();
        if (scene && scene->getChildByTag(QRN_SingleInGame::kLayerTag)) return;
    }
    ADD_FAILURE() << "the loading screen never handed over to the stop";
}

// Looks the layer up again on each call, so it follows a change of scene. A reference cannot be
// null, so after recording the failure it aborts.
QRN_SingleInGame& GameScenario::game() const {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    auto* layer =
        scene ? dynamic_cast<QRN_SingleInGame*>(scene->getChildByTag(QRN_SingleInGame::kLayerTag))
              : nullptr;
    if (!layer) {
        ADD_FAILURE() << "the running scene is not the pit stop";
        std::abort();
    }
    return *layer;
}

QRN_Car& GameScenario::car() const {
    return *game().car;
}
QRN_Hud& GameScenario::hud() const {
    return *game().hud;
}

std::uint64_t GameScenario::frameCount() const {
    return engine::Director::instance().frameCount();
}

void GameScenario::frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::instance().mainLoop(kFrame);
}

void GameScenario::untilPlayable() {
    for (int i = 0; i < kMaxFramesToPark && !game().isTouchEnabled(); ++i) frames(1);
    ASSERT_TRUE(game().isTouchEnabled()) << "the car never parked";
    playableFrame_ = frameCount();
}

// Takes design units and converts them to view points. The frame after the event makes a tap cost
// two frames and a 24-step drag 26.
void GameScenario::send(int phase, int id, const engine::Vec2& p) {
    engine::Director& director = engine::Director::instance();
    expectOnScreen(p);
    const engine::Vec2 view = director.convertToView(p);
    const std::vector<engine::TouchPoint> points = {{id, view.x, view.y}};
    switch (phase) {
        case kBegan:
            director.touchesBegan(points);
            break;
        case kMoved:
            director.touchesMoved(points);
            break;
        case kEnded:
            director.touchesEnded(points);
            break;
        default:
            director.touchesCancelled(points);
            break;
    }
    frames(1);
}

void GameScenario::down(int id, const engine::Vec2& p) {
    send(kBegan, id, p);
}
void GameScenario::move(int id, const engine::Vec2& p) {
    send(kMoved, id, p);
}
void GameScenario::up(int id, const engine::Vec2& p) {
    send(kEnded, id, p);
}
void GameScenario::cancel(int id, const engine::Vec2& p) {
    send(kCancelled, id, p);
}

// All fingers share one event and one frame; separate move() calls would spend a frame on each
// finger.
void GameScenario::moveAll(const std::vector<std::pair<int, engine::Vec2>>& points) {
    engine::Director& director = engine::Director::instance();
    std::vector<engine::TouchPoint> view;
    for (const auto& [id, p] : points) {
        expectOnScreen(p);
        const engine::Vec2 v = director.convertToView(p);
        view.push_back({id, v.x, v.y});
    }
    director.touchesMoved(view);
    frames(1);
}

void GameScenario::tap(const engine::Vec2& p) {
    down(0, p);
    up(0, p);
}

void GameScenario::drag(const engine::Vec2& from, const engine::Vec2& to, int steps, int id) {
    down(id, from);
    // Starts at 1 because the down already covers `from`: with 4 steps the moves land at 25, 50,
    // 75 and 100 percent of the way.
    for (int i = 1; i <= steps; ++i) move(id, from + (to - from) * (float(i) / float(steps)));
    up(id, to);
}

// An object partly off the screen is taken at the nearest point 4 units inside the edge: in a
// 960-wide view a centre at x = -30 gives 4, and one at 1000 gives 956.
engine::Vec2 GameScenario::grabPoint(const QRN_PitTask* task) const {
    const engine::Vec2 world = task->getParent()->convertToWorldSpace(task->getPosition());
    const engine::Size win = engine::Director::instance().getWinSize();
    return engine::Vec2(std::clamp(world.x, kScreenMargin, win.width - kScreenMargin),
                        std::clamp(world.y, kScreenMargin, win.height - kScreenMargin));
}

void GameScenario::dragTaskTo(const QRN_PitTask* task, const engine::Vec2& target, int steps,
                              bool release, int id) {
    const engine::Vec2 world = task->getParent()->convertToWorldSpace(task->getPosition());
    const engine::Vec2 from = grabPoint(task);
    // Keeps the finger's offset from the centre: a centre at x = -30 held at 4 and meant for 300
    // needs the finger to end at 334. Without release the finger stays down, and the caller has to
    // lift it.
    const engine::Vec2 to = from + (target - world);
    down(id, from);
    for (int i = 1; i <= steps; ++i) move(id, from + (to - from) * (float(i) / float(steps)));
    if (release) up(id, to);
}

// Returns the first task of the type, or null if there is none. Lug nuts share one type, so they
// are told apart by tag in nut().
QRN_PitTask* GameScenario::task(ePitTaskType type) const {
    for (const auto& t : game().tasksArray)
        if (t->taskType == type) return t;
    return nullptr;
}

QRN_PitTask* GameScenario::nut(int index) const {
    for (const auto& t : game().tasksArray)
        if (t->taskType == kPitTaskLugNut && t->getTag() == index) return t;
    return nullptr;
}

engine::Vec2 GameScenario::pointOnCan(float depth) const {
    return task(kPitTaskGas)->getPosition() - engine::Vec2(0, depth);
}

void GameScenario::bringCanToRing(const engine::Vec2& grab) {
    const engine::Vec2 ring = game().fillerTarget();
    drag(grab, engine::Vec2(ring.x, std::min(ring.y, kTopRow)), kDragSteps);
}

// The fill flag must come on once the can is dropped and go off again within 360 frames. Each fill
// overwrites gasDoneFrame, so after a whole stop it holds the second side's.
void GameScenario::fillGas() {
    bringCanToRing(pointOnCan(kCanMiddle));
    ASSERT_TRUE(game().bFillGas) << "the can did not reach the filler";
    for (int i = 0; i < kMaxFillFrames && game().bFillGas; ++i) frames(1);
    ASSERT_FALSE(game().bFillGas) << "the fill never ended";
    gasDoneFrame = frameCount();
}

void GameScenario::pumpJackToTop() {
    QRN_PitTask* jack = task(kPitTaskJack);
    engine::Vec2 finger = grabPoint(jack);
    const std::uint64_t grabbed = frameCount();
    down(0, finger);
    // Zero means not lifted yet, and the value also ends the loops. A real count cannot be zero,
    // since the down above has already run a frame.
    std::uint64_t lifted = 0;
    for (int pump = 0; pump < kMaxPumps && !lifted; ++pump) {
        for (int dir : {-1, +1}) {
            for (int i = 0; i < kPumpSteps && !lifted; ++i) {
                const std::uint64_t before = frameCount();
                finger.y += dir * kPumpStroke / kPumpSteps;
                move(0, finger);
                // Takes the count from before the finishing move: grabbed at 100, the down makes
                // it 101, and if the tenth move finishes the lift, 110 is kept and 10 frames are
                // added.
                if (jack->isDone()) lifted = before;
            }
        }
    }
    up(0, finger);
    // Must come before the sum: with lifted still 0, the unsigned subtraction would wrap around.
    ASSERT_TRUE(jack->isDone()) << "the car never reached the top";
    jackFrames += lifted - grabbed;
}

void GameScenario::setAirgun(bool tighten) {
    const engine::Sprite* button = tighten ? game().tightenButton : game().loosenButton;
    const engine::Rect box = button->boundingBox();
    tap(engine::Vec2(box.midX(), box.midY()));
    ASSERT_EQ(game().bTightenMode, tighten);
}

void GameScenario::workAllNuts() {
    const int side = game().bFlippedSide ? 1 : 0;
    for (int i = 0; i < pitcrew::kLugNutCount; ++i) {
        // Marks the first nut tapped with the wheel on, once per side. The later tightening pass
        // finds the mark already set and leaves it alone.
        if (!game().bWheelOff && !lugStartFrame[side]) lugStartFrame[side] = frameCount();
        tap(nut(i)->getPosition());
    }
}

void GameScenario::fitNewTire() {
    dragTaskTo(task(kPitTaskNewTire), game().tireTarget());
    ASSERT_TRUE(task(kPitTaskNewTire)->isDone()) << "the new tire did not go on";
}

void GameScenario::pressDropJack() {
    QRN_PitTask* button = task(kPitTaskDropJack);
    // Checked before the tap, so a button that is not offered fails here and not later as a
    // missing flip.
    ASSERT_TRUE(button->isVisible()) << "the drop-jack button is not offered";
    tap(grabPoint(button));
}

void GameScenario::waitForFlip() {
    for (int i = 0; i < kMaxFlipFrames && !game().bFlippedSide; ++i) frames(1);
    ASSERT_TRUE(game().bFlippedSide) << "the car never showed its other side";
}

void GameScenario::wipeWindshield() {
    dragTaskTo(task(kPitTaskWiper), QRN_SingleInGame::wiperTarget());
    ASSERT_TRUE(game().bWindshieldDone) << "the wiper did not reach its target";
}

// A fatal assertion returns only from the helper it is in; the wrapper makes this method return as
// well. The airgun is left tightening, so the second side has to begin by setting it to loosen.
void GameScenario::changeWheel() {
    ASSERT_NO_FATAL_FAILURE(pumpJackToTop());
    workAllNuts();
    ASSERT_NO_FATAL_FAILURE(fitNewTire());
    ASSERT_NO_FATAL_FAILURE(setAirgun(true));
    workAllNuts();
}

void GameScenario::playFirstSide() {
    ASSERT_NO_FATAL_FAILURE(untilPlayable());
    // Half a second of idling, which keeps the first touch 30 frames apart from playableFrame().
    frames(30);
    firstTouchFrame = frameCount();
    ASSERT_NO_FATAL_FAILURE(fillGas());
    ASSERT_NO_FATAL_FAILURE(changeWheel());

    bytesBeforeFlip = engine::TextureCache::instance().residentBytes();
    // Read before the press, so the two frames of the tap count as after the mark.
    firstDropFrame = frameCount();
    ASSERT_NO_FATAL_FAILURE(pressDropJack());
    ASSERT_NO_FATAL_FAILURE(waitForFlip());
    flipFrame = frameCount();
    bytesAfterFlip = engine::TextureCache::instance().residentBytes();
}

// Here the nuts come off before the car is jacked up and the windshield is wiped on this side, so
// changeWheel() does not fit. The first-touch, drop and flip marks are not set.
void GameScenario::playGuidedFirstSide() {
    ASSERT_NO_FATAL_FAILURE(untilPlayable());
    ASSERT_NO_FATAL_FAILURE(fillGas());
    workAllNuts();
    ASSERT_NO_FATAL_FAILURE(pumpJackToTop());
    ASSERT_NO_FATAL_FAILURE(fitNewTire());
    ASSERT_NO_FATAL_FAILURE(setAirgun(true));
    workAllNuts();
    ASSERT_NO_FATAL_FAILURE(wipeWindshield());
    ASSERT_NO_FATAL_FAILURE(pressDropJack());
    ASSERT_NO_FATAL_FAILURE(waitForFlip());
}

void GameScenario::playSecondSideUntilWindshield() {
    ASSERT_NO_FATAL_FAILURE(setAirgun(false));
    ASSERT_NO_FATAL_FAILURE(changeWheel());
    ASSERT_NO_FATAL_FAILURE(fillGas());  // with the car up
}

// Returns right after the second press without waiting for what follows; a test that needs the
// outcome runs further frames itself.
void GameScenario::playWholeStop() {
    ASSERT_NO_FATAL_FAILURE(playFirstSide());
    ASSERT_NO_FATAL_FAILURE(playSecondSideUntilWindshield());
    ASSERT_NO_FATAL_FAILURE(wipeWindshield());
    secondDropFrame = frameCount();
    ASSERT_NO_FATAL_FAILURE(pressDropJack());
}

}  // namespace pitcrew::test
