/*
 * Builds the scene of one pit stop, then advances it one step at a time. sceneWith puts a freshly
 * created layer in a scene, sets its type and starts its recorder. init clears the state and has
 * initUI place the pictures, with the working controls hidden. initTasks comes later: by gameType
 * it zeroes the timers, lays out the jobs and sets bPitStarted. From init until gotoMainMenu takes
 * the callbacks away, updateLoop counts steps and drives the clock and the fuel filling, and that
 * step count is what replays are timed by.
 */
#include <string>
#include <vector>

#include "app/loading_scene.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "game/car.h"
#include "game/hud.h"
#include "game/pictures.h"
#include "game/single_in_game.h"
#include "layout/window_fit.h"
#include "state/drill_records.h"
#include "state/shared_class.h"

namespace {
const char* const kSpriteSheets[] = {"SP1.plist", "SP2.plist"};
const char* const kBackgroundImage = "QRN_Bg2.png";
const char* const kLugGunFrame = "SP_LugGun.png";
const char* const kSwitchGunImage = "SP_SwitchGun.png";
const char* const kTutorialStartCard = "imgTutorial_Start.png";
const char* const kTutorialGasCard = "imgTutorial_Gas.png";
const char* const kWindshieldDirtImage = "SD_WindShieldDirty.png";
const char* const kExitImage = "bz_ig_exit.png";

// The airgun sits left of centre, turned to point at the wheel; the mode buttons meet at
// the centre line under it.
constexpr float kGunXDivisor = 2.2f;
constexpr float kGunYDivisor = 5;
constexpr float kGunYOffset = -7;
constexpr float kGunRotation = -90;
constexpr float kButtonYDivisor = 1.5f;
constexpr float kTightenButtonYOffset = -3;

const char* const kCountdownSheet = "sp_countdown.plist";
const char* const kCountdownFrames[] = {
    "CountdownReady.png", "Countdown5.png", "Countdown4.png", "Countdown3.png", "Countdown2.png",
};
constexpr float kCountdownY = 100;
constexpr float kCountdownSecondsPerFrame = 1.0f;

constexpr float kWindshieldDirtHeightShare = 0.62f;
const engine::Vec2 kExitPosition(42, 596);
}  // namespace

engine::Scene* QRN_SingleInGame::scene() {
    return scene(kPitGameNormal);
}

engine::Scene* QRN_SingleInGame::tutorial() {
    return scene(kPitGameTutorial);
}

engine::Scene* QRN_SingleInGame::scene(ePitGameType type) {
    return sceneWith(create(), type);
}

engine::Scene* QRN_SingleInGame::restartScene(ePitGameType type) {
    // The flag has to be set between construction and initialisation: initUI reads it to choose
    // between a parked car and one that drives in, and resetFields leaves it as it is.
    auto* layer = new QRN_SingleInGame();
    layer->bCarParked = true;
    return sceneWith(createAndInit(layer), type);
}

engine::Scene* QRN_SingleInGame::sceneWith(QRN_SingleInGame* layer, ePitGameType type) {
    engine::Scene* scene = engine::Scene::create();
    // Without a layer the caller still gets a scene, only an empty one, so a lookup by kLayerTag
    // has to allow for finding nothing.
    if (!layer) return scene;
    layer->gameType = type;
    // Recording starts here, where the type is first known. watchScene swaps this recorder for a
    // fresh one afterwards.
    layer->replayRecorder.start(int(type), QRN_SharedClass::sharedInstance()->isMultiplayer);
    engine::log("init gametype = %i", int(type));
    scene->addChild(layer, 0, kLayerTag);
    return scene;
}

QRN_SingleInGame* QRN_SingleInGame::create() {
    return createAndInit(new QRN_SingleInGame());
}

QRN_SingleInGame::~QRN_SingleInGame() {
    // The step-start hook captures this layer, so it must be gone before the layer is.
    stopWatching();
}

bool QRN_SingleInGame::init() {
    if (!Layer::init()) return false;
    winSize = engine::Director::instance().getWinSize();
    engine::Audio& audio = engine::Audio::instance();
    audio.stopBackgroundMusic();
    audio.stopAllEffects();
    tasksArray.clear();
    resetFields();
    // Takes the current count as the starting point, so pauses from before this stop are not
    // recorded as part of it.
    pausesSeen = engine::Director::instance().pauseCount();
    initUI();
    scheduleUpdate([this](float dt) { updateLoop(dt); });
    return true;
}

// Times go back to -1 (kNotMeasured) rather than 0, so a timer that never ran can be told from one
// that has just started. The replay fields, stepsRun and bCarParked are not touched here.
void QRN_SingleInGame::resetFields() {
    totalTime = firstSideTime = secondSideTime = reactionTime = kNotMeasured;
    jackTime = lugTime = gasTime = kNotMeasured;
    bPitStarted = bObjectTouched = bFlippedSide = bWheelOff = false;
    bLugWorkStarted = bJackInProgress = bGasInProgress = bFillGas = false;
    gasFillsDone = 0;
    gasFillTimer = 0;
    gasPercent = 0;
    bDropJackPressed = bWindshieldDone = bTightenMode = false;
    wrongToolCount = 0;
    bTutorial = bTutorialDone = false;
    tutorialStep = kPitTaskGas;
    bExitPressed = false;
}

void QRN_SingleInGame::initUI() {
    for (const char* sheet : kSpriteSheets)
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);

    bgSprite = pitcrew::spriteFromFile(kBackgroundImage);
    pitcrew::fitToWindow(bgSprite);
    addChild(bgSprite, 0);

    car = bCarParked ? QRN_Car::createParked() : QRN_Car::create();
    addChild(car, 0);
    hud = QRN_Hud::create();
    addChild(hud, 1);

    lugGunSprite = pitcrew::spriteFromFrame(kLugGunFrame);
    // For a width of 440 and a picture 100 high this gives (200, 13): 440 / 2.2 across, and 100 /
    // 5 - 7 up.
    lugGunSprite->setPosition(winSize.width / kGunXDivisor,
                              lugGunSprite->getContentSize().height / kGunYDivisor + kGunYOffset);
    lugGunSprite->setRotation(kGunRotation);
    addChild(lugGunSprite, 1);

    loosenButton = pitcrew::spriteFromFrame(loosenButtonFrame(false));
    // Anchored by its right edge, while the tighten button is anchored by its left, so the same x
    // of half the width puts them side by side whatever their widths.
    loosenButton->setAnchorPoint(engine::Vec2(1, 0.5f));
    loosenButton->setPosition(winSize.width / 2,
                              loosenButton->getContentSize().height / kButtonYDivisor);
    addChild(loosenButton, 1);
    tightenButton = pitcrew::spriteFromFrame(tightenButtonFrame(false));
    tightenButton->setAnchorPoint(engine::Vec2(0, 0.5f));
    tightenButton->setPosition(
        winSize.width / 2,
        tightenButton->getContentSize().height / kButtonYDivisor + kTightenButtonYOffset);
    addChild(tightenButton, 1);

    // Nothing can be worked before the jobs are laid out, so the controls stay hidden until
    // initTasks, which shows them through showPlayControls except in drills, where layoutDrill
    // decides.
    hud->setGaugeVisible(false);
    loosenButton->setVisible(false);
    tightenButton->setVisible(false);
    lugGunSprite->setVisible(false);

    switchGunHint = pitcrew::spriteFromFile(kSwitchGunImage);
    // Placed relative to the gun, so the gun must already have its position.
    switchGunHint->setPosition(lugGunSprite->getPosition() +
                               engine::Vec2(0, switchGunHint->getContentSize().height / 2));
    addChild(switchGunHint, 1);
    switchGunHint->setVisible(false);

    // The shared flag is read because sceneWith assigns gameType only after the layer has been
    // created. The flag must therefore be set before the scene is built and agree with the type:
    // the cards follow bTutorial, the layout follows gameType.
    bTutorial = QRN_SharedClass::sharedInstance()->isTutorial;
    if (bTutorial) bTutorialDone = false;

    if (bTutorial) {
        tutorialCard = pitcrew::spriteFromFile(kTutorialStartCard);
        tutorialCard->setPosition(winSize.width / 2, winSize.height / 2);
        addChild(tutorialCard, kTutorialCardZ);
        hud->setTimerText(QRN_Hud::kTutorialTimerText);
    } else {
        startCountdown();
    }

    addFuelHint();

    windshieldLayer = engine::Layer::create();
    windshieldDirt = pitcrew::spriteFromFile(kWindshieldDirtImage);
    windshieldDirt->setPosition(winSize.width / 2, winSize.height * kWindshieldDirtHeightShare);
    windshieldLayer->addChild(windshieldDirt);
    windshieldLayer->setVisible(false);
    addChild(windshieldLayer, 0);

    exitButton = pitcrew::spriteFromFile(kExitImage);
    exitButton->setPosition(kExitPosition);
    // This z is one below the largest 32-bit int, which keeps the button above the countdown at
    // 10000 and the finger markers one step beneath it.
    addChild(exitButton, kExitButtonZ, kExitButtonTag);
}

void QRN_SingleInGame::startCountdown() {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    frames.addSpriteFramesWithFile(kCountdownSheet);
    engine::log("start countdown");

    countdownSprite = pitcrew::spriteFromFrame(kCountdownFrames[0]);
    countdownSprite->setPosition(winSize.width / 2, kCountdownY);
    addChild(countdownSprite, kCountdownZ);

    std::vector<engine::SpriteFrame*> animationFrames;
    // A frame the sheet lacks is left out, and the countdown gets one second shorter for it. With
    // all five found it runs 5 x 1.0 = 5 seconds before hideCountdown.
    for (const char* name : kCountdownFrames)
        if (engine::SpriteFrame* frame = frames.spriteFrameByName(name))
            animationFrames.push_back(frame);
    // Decoration only: nothing waits for it, it just runs beside the car's wait.
    countdownSprite->runAction(engine::Sequence::create({
        engine::Animate::create(
            engine::Animation::create(animationFrames, kCountdownSecondsPerFrame)),
        engine::CallFunc::create([this] { hideCountdown(); }),
    }));
    engine::log("game type = %i", int(gameType));
    engine::log("mul type = %i", int(kPitGameMultiplayer));
}

void QRN_SingleInGame::showPlayControls() {
    hud->setGaugeVisible(true);
    loosenButton->setVisible(true);
    tightenButton->setVisible(true);
    lugGunSprite->setVisible(true);
}

void QRN_SingleInGame::initTasks() {
    engine::log("initTasks : %i", int(gameType));
    switch (gameType) {
        case kPitGameNormal:
        case kPitGameMultiplayer:
            engine::log("gameNormal");
            // Going from -1 to 0 marks these timers as in use for this stop.
            totalTime = firstSideTime = secondSideTime = reactionTime = 0;
            jackTime = lugTime = gasTime = 0;
            showPlayControls();
            layoutTasks(false);
            break;
        case kPitGameTutorial:
            engine::log("TUTORIALS");
            // The job timers stay unmeasured: nobody is timed while being taught.
            totalTime = firstSideTime = secondSideTime = reactionTime = 0;
            showPlayControls();
            layoutTasks(true);
            break;
        case kPitGameSkillJack:
        case kPitGameSkillGas:
        case kPitGameSkillTire:
            engine::log("drill %s", pitcrew::drillName(drill()));
            totalTime = firstSideTime = secondSideTime = reactionTime = 0;
            jackTime = lugTime = gasTime = 0;
            layoutDrill();
            break;
    }
    // Comes after the layout, so bPitStarted is not true while the objects are still being placed.
    setPitStart();
    // Needs the tasks in place, since the arrow shows only while a can waits.
    placeFuelHint();
    if (bTutorial) {
        showTutorialCard(kTutorialGasCard);
        tutorialStep = kPitTaskGas;
    }
}

void QRN_SingleInGame::setPitStart() {
    bPitStarted = true;
}

void QRN_SingleInGame::updateLoop(float dt) {
    const std::uint64_t pauses = engine::Director::instance().pauseCount();
    // Compares counts instead of asking whether the game is paused now, so a pause that began and
    // ended between two steps is still noticed. Several in one gap make a single entry: a count
    // going from 3 to 5 records one pause, at the number of steps completed so far.
    if (pauses != pausesSeen) {
        pausesSeen = pauses;
        replayRecorder.pause(stepsRun);
    }
    // Counted before the work below, so a job finishing inside this step is noted under this
    // step's own number, the first being 1.
    ++stepsRun;
    timeStats(dt);
    fillGas(dt);
}

void QRN_SingleInGame::hideCountdown() {
    // A tutorial has no countdown, which leaves the pointer null.
    if (countdownSprite) countdownSprite->setVisible(false);
}

void QRN_SingleInGame::gotoMainMenu() {
    // Steps, actions and touches are stopped first, so nothing changes the stop while the loading
    // scene is taking over.
    unscheduleAllCallbacks();
    stopAllActions();
    setTouchEnabled(false);
    car->stopSFX();
    engine::TextureCache::instance().removeUnusedTextures();
    engine::log("goingToMain");
    QRN_SharedClass::sharedInstance()->nextScene = kNextSceneMainMenu;
    engine::Director::instance().replaceScene(QRN_Loading::scene());
}
