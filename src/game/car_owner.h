#pragma once

// What the car asks of the scene it is parked in. The car finds it as its parent and needs
// nothing else of it.
class QRN_CarOwner {
  public:
    virtual ~QRN_CarOwner() = default;
    // The car is at rest (the owner's touch input is already on).
    virtual void initTasks() = 0;
    // The jack has lifted the car to the top.
    virtual void jackCompleteLift() = 0;
    // The car now shows its other side.
    virtual void doFlipAllObjects() = 0;
    // The car has driven out.
    virtual void displayResults() = 0;
};
