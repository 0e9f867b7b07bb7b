#pragma once

#include <cstdint>

#include "engine/ref.h"
#include "engine/sprite.h"
#include "engine/touch.h"

// The kinds of pit object. 5 is no object: the tutorial uses it for "touch anything".
enum ePitTaskType {
    kPitTaskGas = 0,
    kPitTaskJack = 1,
    kPitTaskLugNut = 2,
    kPitTaskNewTire = 3,
    kPitTaskDropJack = 4,
    kPitTaskAny = 5,
    kPitTaskWiper = 6,
};

enum ePitTaskState : int {
    kTaskStateIdle = 0,
    kTaskStateActive = 1,
    kTaskStateDone = 2,
    kTaskStateWrongTool = 3,
};

// One object the player works with during a stop: a sprite that knows its job, how far the
// job has got, where it goes back to when let go, and which finger holds it.
class QRN_PitTask : public engine::Sprite {
  public:
    // A new tire that is waiting for the hub shows see-through.
    static constexpr std::uint8_t kWaitingTireOpacity = 120;

    // Born with one reference, which the creator drops once the object is placed.
    explicit QRN_PitTask(ePitTaskType type);

    // Loads the picture of the kind and resets the fields; false when the picture is missing
    // (the object then stays, without a picture, so the stop can still be played).
    virtual bool initWithType(ePitTaskType type);

    void playNutLoosen();
    void playNutTighten();
    void playChangeWheel();

    bool isDone() const { return taskState == kTaskStateDone; }
    // The picture name the kind starts with.
    static const char* pictureFor(ePitTaskType type);

    ePitTaskType taskType;
    ePitTaskState taskState = kTaskStateIdle;
    bool bSelected = false;
    engine::Vec2 homePosition;
    // Held, so a finished gesture's touch can never be mistaken for a new one.
    engine::RefPtr<engine::Touch> activeTouch;
};
