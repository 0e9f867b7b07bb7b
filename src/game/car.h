#pragma once

#include "engine/layer.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "engine/texture.h"

class QRN_CarOwner;

// The race car: two body halves and one wheel. It drives in on its own as soon as it is
// created, rises with the jack, shows its other side after the first drop and drives out
// after the second, telling its parent (a QRN_CarOwner) at each of those moments.
class QRN_Car : public engine::Layer {
  public:
    static constexpr float kRestHeight = 350;
    static constexpr float kLiftPerUnit = 10;
    static constexpr float kMaxLift = 3 * kLiftPerUnit;
    static constexpr float kTopHeight = kRestHeight + kMaxLift;
    // The wheel leaves the ground only in the last two thirds of the lift.
    static constexpr float kWheelPickUp = kMaxLift / 3;
    // Layer x once parked is kParkedX - W; the wheel positions below rely on it.
    static constexpr float kParkedX = 2900;

    static QRN_Car* create();
    // A car already standing in the box (a drill started again): it waits out the countdown
    // there instead of driving in.
    static QRN_Car* createParked();
    bool init() override;
    ~QRN_Car() override;

    void initUI();
    void carEntry();
    void waitParked();
    void switchCarTire();
    void playCarIdle();
    // One pump of the jack; fractions above 1 count as 1.
    void carLift(float fraction);
    float getLiftValueOfCar() const;
    float getLiftValueOfTire() const;
    void dropCar(bool isFinal);
    void flipCar();
    void carExit();
    void postResults();
    // The wheel hub in the game scene on the first side, and on the second (after flipCar).
    engine::Vec2 getRightTirePosition() const;
    engine::Vec2 getFlippedTirePosition() const;
    void playCarEntry();
    void playCarExit();
    void stopSFX();

    // Where the wheel stands when the car is on the ground.
    float wheelRestHeight() const;

    engine::Sprite* frontBody = nullptr;
    engine::Sprite* rearBody = nullptr;
    engine::Sprite* wheel = nullptr;
    engine::RefPtr<engine::Texture> stillWheelTexture;

  private:
    QRN_Car() = default;
    bool parked_ = false;
    QRN_CarOwner* owner() const;
    float bodyWidth() const;
    float rearWidth() const;
};
