// The car on its own, parked in a spy owner: the jack lift and the drop timings.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "game/car.h"
#include "game/car_owner.h"
#include "game_scenario.h"

namespace pitcrew::test {
namespace {

// Stands in for the game as the car's owner and records its callbacks: counts for parking and
// lifting, frame numbers for the flip and the results so that delays can be measured. A frame
// number of 0 means not called yet.
class SpyOwner : public engine::Layer, public QRN_CarOwner {
  public:
    static SpyOwner* create() { return createAndInit(new SpyOwner()); }
    void initTasks() override { ++parked; }
    void jackCompleteLift() override { ++lifted; }
    void doFlipAllObjects() override { flippedAtFrame = engine::Director::instance().frameCount(); }
    void displayResults() override { resultsAtFrame = engine::Director::instance().frameCount(); }
    int parked = 0, lifted = 0;
    std::uint64_t flippedAtFrame = 0, resultsAtFrame = 0;
};

// Puts a car under a SpyOwner in a running scene and steps the director by hand, so each test
// decides exactly how many frames pass.
class GameCar : public ::testing::Test {
  protected:
    GameCar() {
        auto* scene = engine::Scene::create();
        owner = SpyOwner::create();
        scene->addChild(owner, 0, 1);
        car = QRN_Car::create();
        owner->addChild(car);
        engine::Director::instance().runWithScene(scene);
        engine::Director::instance().mainLoop(GameScenario::kFrame);
    }
    // Moves the two body halves only; the wheel stays where it was, so tests measure its rise as a
    // difference.
    void placeBodyAt(float height) {
        car->rearBody->setPositionY(height);
        car->frontBody->setPositionY(height);
    }
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::instance().mainLoop(GameScenario::kFrame);
    }
    // As a member it is built before the constructor's body runs, so it exists before the scene
    // and the car are created.
    GameWorld world;
    SpyOwner* owner = nullptr;
    QRN_Car* car = nullptr;
};

// Each pump adds 10 to the body, from 350 to 380. The wheel hangs still until the body passes 360,
// then rises with it, and the owner hears of the lift once, at the top.
TEST_F(GameCar, ThreeFullPumpsFromRestLiftTheBodyThenTheWheel) {
    const float wheelRest = car->wheel->getPositionY();
    EXPECT_EQ(car->getLiftValueOfCar(), 0);
    const struct {
        float body, wheelRise;
        int lifted;
    } pumps[] = {{360, 0, 0}, {370, 10, 0}, {380, 20, 1}};
    for (const auto& expected : pumps) {
        car->carLift(1);
        EXPECT_EQ(car->rearBody->getPositionY(), expected.body);
        EXPECT_EQ(car->frontBody->getPositionY(), expected.body);
        EXPECT_EQ(car->wheel->getPositionY() - wheelRest, expected.wheelRise);
        EXPECT_EQ(owner->lifted, expected.lifted);
    }
    EXPECT_EQ(car->getLiftValueOfCar(), 30);
    EXPECT_EQ(car->getLiftValueOfTire(), 20);
}

TEST_F(GameCar, OnePumpFromAGivenHeight) {
    const struct {
        float from, fraction, body, wheelRise;
        int lifted;
    } cases[] = {
        {350, 2.5f, 360, 0, 0},  // more than a full stroke counts as one
        {350, 0.5f, 355, 0, 0},  // still on the ground
        {355, 1, 365, 10, 0},    // ends above 360: the wheel comes along
        {378, 1, 380, 0, 1},     // overshoot: clamped, the wheel stays, top reported
        {375, 0.5f, 380, 5, 1},  // ends exactly at the top
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " by " << c.fraction);
        placeBodyAt(c.from);
        owner->lifted = 0;
        // Earlier cases have moved the wheel and nothing puts it back, so its rise is taken from
        // where it stands now.
        const float wheelBefore = car->wheel->getPositionY();
        car->carLift(c.fraction);
        EXPECT_EQ(car->rearBody->getPositionY(), c.body);
        EXPECT_EQ(car->frontBody->getPositionY(), c.body);
        EXPECT_EQ(car->wheel->getPositionY() - wheelBefore, c.wheelRise);
        EXPECT_EQ(owner->lifted, c.lifted);
    }
}

TEST_F(GameCar, ParksAfterItsEntryAndFlipsOrLeavesAfterADrop) {
    // 5.0 s wait, 1.25 s drive-in, 0.125 s pause: parked in frame 382 or 383.
    runFrames(370);
    EXPECT_EQ(owner->parked, 0);
    // The entry takes 6.375 s, or 382.5 frames: 370 frames are just too few and 390 are enough.
    runFrames(20);
    EXPECT_EQ(owner->parked, 1);
    EXPECT_TRUE(owner->isTouchEnabled());
    EXPECT_EQ(car->getPositionX(), QRN_Car::kParkedX - car->frontBody->getContentSize().width);

    std::uint64_t dropped = engine::Director::instance().frameCount();
    // False means the first side is done and the car flips to show the other one; true, used
    // further down, sends it off to the results.
    car->dropCar(false);
    runFrames(90);
    // 1.25 s at 60 frames is 75. Had the callback not come, the unsigned subtraction would wrap to
    // a huge number and fail here as well.
    EXPECT_NEAR(double(owner->flippedAtFrame - dropped), 75, 1);  // 0.75 s + 0.5 s
    EXPECT_TRUE(car->frontBody->isFlipX() && car->rearBody->isFlipX());
    EXPECT_EQ(car->rearBody->getPictureName(), "imgRearLeftOrvek.png");

    dropped = engine::Director::instance().frameCount();
    car->dropCar(true);
    // The results are due after 3 s, or 180 frames; 200 leaves some margin.
    runFrames(200);
    EXPECT_NEAR(double(owner->resultsAtFrame - dropped), 180, 1);  // 0.75 s + 2.25 s
}

}  // namespace
}  // namespace pitcrew::test
