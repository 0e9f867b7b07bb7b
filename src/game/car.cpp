/*
 * Takes the car through a stop with timed actions whose callbacks start the next step or tell the
 * parent. init places the parts and starts either the drive-in or the parked wait, and both end in
 * playCarIdle, which opens the stop for play. After that, outside calls to carLift and dropCar
 * move it along: a drop that is not final leads to flipCar, a final one to carExit and then
 * postResults. The halves and the wheel are children of this layer, so moving the layer moves the
 * whole car while they keep their own offsets.
 */
#include "game/car.h"

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/texture_cache.h"
#include "game/car_owner.h"
#include "game/pictures.h"

namespace {
const char* const kFrontRightImage = "imFrontRightOrvek.png";
const char* const kRearRightImage = "imRearRightOrvek.png";
const char* const kRearLeftImage = "imgRearLeftOrvek.png";
const char* const kSpinningWheelImage = "imgTireSpinning.png";
const char* const kStillWheelImage = "imgSPTire.png";
const char* const kEntrySound = "sndCarEntry.wav";
const char* const kExitSound = "3-Car-Leaves.mp3";
const char* const kIdleMusic = "Loop-Car-Sitting.mp3";

// Off-screen start, left of the box: x = kStartX - W.
constexpr float kStartX = -1462.5f;
constexpr float kWheelOffsetFromRear = 50;
constexpr double kWheelRestDivisor = 2.1;

// The drive-in: the countdown's five seconds, then a braking run into the box.
constexpr float kEntryWait = 5.0f;
constexpr float kDriveInSeconds = 1.25f;
constexpr float kDriveInEaseRate = 0.3f;
constexpr float kParkPause = kDriveInSeconds / 10;
constexpr float kDriveInWheelDegrees = 7200;  // twenty turns

constexpr float kDropSeconds = 0.75f;
constexpr float kFlipWait = 0.5f;

// The second side: the layer shifts left and the halves swap sides.
constexpr float kFlippedLayerDivisor = 1.5f;
constexpr float kFlippedFrontX = 1;
constexpr float kFlippedWheelOffsetFromRear = -55;

constexpr float kDriveOutSeconds = 2.25f;
constexpr float kDriveOutEaseRate = 0.15f;
constexpr float kDriveOutWheelSeconds = 4.5f;
constexpr float kDriveOutWheelDegrees = -10800;  // thirty turns, backwards
}  // namespace

QRN_Car* QRN_Car::create() {
    return createAndInit(new QRN_Car());
}

QRN_Car* QRN_Car::createParked() {
    auto* car = new QRN_Car();
    // Set before createAndInit, because init reads it to choose between the drive-in and the
    // parked wait.
    car->parked_ = true;
    return createAndInit(car);
}

QRN_Car::~QRN_Car() = default;

bool QRN_Car::init() {
    if (!Layer::init()) return false;
    initUI();
    return true;
}

// Looked up at each use, since the car has no parent yet while init runs. The result is null when
// the parent is missing or of another type, so callers check it.
QRN_CarOwner* QRN_Car::owner() const {
    return dynamic_cast<QRN_CarOwner*>(getParent());
}

float QRN_Car::bodyWidth() const {
    return frontBody->boundingBox().size.width;
}
float QRN_Car::rearWidth() const {
    return rearBody->boundingBox().size.width;
}

// On the ground the wheel's y is a little less than half its scaled height below kRestHeight: a
// height of 210 gives 350 - 210 / 2.1 = 250.
float QRN_Car::wheelRestHeight() const {
    // The unrotated height: the wheel spins, and its turning box must not move the ground.
    const double height = double(wheel->getContentSize().height) * wheel->getScaleY();
    return float(double(kRestHeight) - height / kWheelRestDivisor);
}

void QRN_Car::initUI() {
    frontBody = pitcrew::spriteFromFile(kFrontRightImage);
    frontBody->setPosition(0, kRestHeight);
    addChild(frontBody, 0);

    rearBody = pitcrew::spriteFromFile(kRearRightImage);
    // The right edge of the rear half meets the left edge of the front half: with widths of 400
    // and 600, x is 0 - 300 - 200 = -500.
    rearBody->setPosition(frontBody->getPositionX() - bodyWidth() / 2 - rearWidth() / 2,
                          kRestHeight);
    addChild(rearBody, 0);

    wheel = pitcrew::spriteFromFile(kSpinningWheelImage);
    addChild(wheel, 0);
    wheel->setPosition(rearBody->getPositionX() + kWheelOffsetFromRear, wheelRestHeight());

    if (parked_) return waitParked();
    setPosition(kStartX - bodyWidth(), getPositionY());
    carEntry();
}

void QRN_Car::waitParked() {
    setPosition(kParkedX - bodyWidth(), getPositionY());
    stillWheelTexture = engine::TextureCache::instance().addImage(kStillWheelImage);
    // This car does not roll in, so it shows the still wheel from the start.
    switchCarTire();
    // The same wait as before a drive-in, so the countdown ends as the clock starts.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kEntryWait),
        engine::CallFunc::create([this] { playCarIdle(); }),
    }));
}

void QRN_Car::carEntry() {
    // Fetched and held before the run, so switchCarTire has the picture at hand when the car
    // stops.
    stillWheelTexture = engine::TextureCache::instance().addImage(kStillWheelImage);

    // playCarIdle is reached after 5 + 1.25 + 0.125 = 6.375 seconds, while a parked car gets there
    // after 5.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kEntryWait),
        engine::EaseIn::create(
            engine::MoveTo::create(kDriveInSeconds,
                                   engine::Vec2(kParkedX - bodyWidth(), getPositionY())),
            kDriveInEaseRate),
        engine::CallFunc::create([this] { switchCarTire(); }),
        engine::DelayTime::create(kParkPause),
        engine::CallFunc::create([this] { playCarIdle(); }),
    }));
    // The wait, duration and ease rate match the layer's move, so the wheel starts and stops
    // turning with the car.
    wheel->runAction(engine::Sequence::create({
        engine::DelayTime::create(kEntryWait),
        engine::EaseIn::create(engine::RotateBy::create(kDriveInSeconds, kDriveInWheelDegrees),
                               kDriveInEaseRate),
    }));
    playCarEntry();
}

void QRN_Car::switchCarTire() {
    engine::log("switchCarTire");
    // If the picture could not be loaded, the wheel keeps the spinning one.
    if (stillWheelTexture) {
        wheel->setTexture(stillWheelTexture);
        wheel->setPictureName(kStillWheelImage);
    }
    // The wheel has its picture by now, so neither this member nor the cache has to go on holding
    // it.
    stillWheelTexture.reset();
    engine::TextureCache::instance().removeTextureForKey(kStillWheelImage);
    engine::log("tireswitched");
}

void QRN_Car::playCarIdle() {
    if (auto* layer = dynamic_cast<engine::Layer*>(getParent())) layer->setTouchEnabled(true);
    if (QRN_CarOwner* o = owner()) o->initTasks();
    engine::Audio::instance().playBackgroundMusic(kIdleMusic, true);
    engine::log("idleCar");
}

// A full pump adds 10. From 350 the first brings the halves to 360, which is not above the pick-up
// height, so the wheel stays down. The next two reach 370 and 380 and raise the wheel by 20 in
// all, and the last one also calls jackCompleteLift.
void QRN_Car::carLift(float fraction) {
    if (fraction > 1) fraction = 1;
    const float d = kLiftPerUnit * fraction;
    rearBody->setPositionY(rearBody->getPositionY() + d);
    frontBody->setPositionY(frontBody->getPositionY() + d);
    const float height = rearBody->getPositionY();
    if (height > kRestHeight + kWheelPickUp && height <= kTopHeight)
        wheel->setPositionY(wheel->getPositionY() + d);
    if (height >= kTopHeight) {
        // Clamped, so a pump that passes the top still leaves both halves at exactly 380.
        rearBody->setPositionY(kTopHeight);
        frontBody->setPositionY(kTopHeight);
        if (QRN_CarOwner* o = owner()) o->jackCompleteLift();
    }
}

// Runs from 0 on the ground to 30 at the top.
float QRN_Car::getLiftValueOfCar() const {
    return rearBody->getPositionY() - kRestHeight;
}

// Measured from the wheel's own rest height, so it is still 0 after one full pump and 20 after
// three.
float QRN_Car::getLiftValueOfTire() const {
    return wheel->getPositionY() - wheelRestHeight();
}

// The three parts fall for the same 0.75 seconds, and the front half's sequence carries the next
// step: carExit straight after landing, or flipCar half a second later, 1.25 seconds after this
// call.
void QRN_Car::dropCar(bool isFinal) {
    auto drop = [](engine::Node* node, float y) {
        return engine::EaseBounceOut::create(
            engine::MoveTo::create(kDropSeconds, engine::Vec2(node->getPositionX(), y)));
    };
    rearBody->runAction(drop(rearBody, kRestHeight));
    if (isFinal) {
        frontBody->runAction(engine::Sequence::create({
            drop(frontBody, kRestHeight),
            engine::CallFunc::create([this] { carExit(); }),
        }));
    } else {
        frontBody->runAction(engine::Sequence::create({
            drop(frontBody, kRestHeight),
            engine::DelayTime::create(kFlipWait),
            engine::CallFunc::create([this] { flipCar(); }),
        }));
    }
    wheel->runAction(drop(wheel, wheelRestHeight()));
}

void QRN_Car::flipCar() {
    // Decoded ahead since the drop (the second side's pictures), not held from the start.
    if (engine::Texture* rearLeft = engine::TextureCache::instance().addImage(kRearLeftImage)) {
        rearBody->setTexture(rearLeft);
        rearBody->setPictureName(kRearLeftImage);
    }
    // Comes after the swap, so the rear half no longer holds the first side's picture when unused
    // ones are dropped.
    engine::TextureCache::instance().removeUnusedTextures();

    const float w = bodyWidth();
    setPosition(-w / kFlippedLayerDivisor, getPositionY());
    frontBody->setFlipX(true);
    rearBody->setFlipX(true);
    frontBody->setPosition(kFlippedFrontX, frontBody->getPositionY());
    // The rear half now stands to the right of the front one: with widths of 400 and 600, x is 300
    // + 200 = 500, and the wheel goes to 500 - 55 = 445.
    rearBody->setPosition(w / 2 + rearWidth() / 2, rearBody->getPositionY());
    wheel->setPosition(rearBody->getPositionX() + kFlippedWheelOffsetFromRear,
                       wheel->getPositionY());
    if (QRN_CarOwner* o = owner()) o->doFlipAllObjects();
}

void QRN_Car::carExit() {
    pitcrew::showImageFile(wheel, kSpinningWheelImage);
    playCarExit();
    // The car travels twice the offset flipCar gave the layer: with a body width of 600 it goes
    // from -400 to -1200, and the results follow after 2.25 seconds.
    runAction(engine::Sequence::create({
        engine::EaseOut::create(
            engine::MoveBy::create(kDriveOutSeconds,
                                   engine::Vec2(-2 * (bodyWidth() / kFlippedLayerDivisor), 0)),
            kDriveOutEaseRate),
        engine::CallFunc::create([this] { postResults(); }),
    }));
    // Lasts twice as long as the drive-out, so the wheel is still turning when the move ends.
    wheel->runAction(engine::RotateBy::create(kDriveOutWheelSeconds, kDriveOutWheelDegrees));
}

void QRN_Car::postResults() {
    if (QRN_CarOwner* o = owner()) o->displayResults();
}

// Adds the parked layer x rather than the current one, so it gives the parked hub even while the
// car is still driving in.
engine::Vec2 QRN_Car::getRightTirePosition() const {
    return engine::Vec2(wheel->getPositionX() + kParkedX - bodyWidth(), wheel->getPositionY());
}

// Relies on the layer x and wheel offset that flipCar sets, so it holds only after the flip.
engine::Vec2 QRN_Car::getFlippedTirePosition() const {
    return engine::Vec2(wheel->getPositionX() - bodyWidth() / kFlippedLayerDivisor,
                        wheel->getPositionY());
}

void QRN_Car::playCarEntry() {
    engine::Audio::instance().playEffect(kEntrySound);
}

void QRN_Car::playCarExit() {
    // Has to come first, since it stops all effects and would cut off the exit sound as well.
    stopSFX();
    engine::Audio::instance().playEffect(kExitSound);
}

void QRN_Car::stopSFX() {
    engine::Audio& audio = engine::Audio::instance();
    audio.stopAllEffects();
    audio.stopBackgroundMusic();
}
