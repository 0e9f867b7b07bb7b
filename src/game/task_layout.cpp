/*
 * Creates the job objects of a full stop's first side and puts each at its home position.
 * layoutTasks() works out the places from the window size, the car's hub and each picture's own
 * size, and placeTask() hooks the object into the scene and into tasksArray, which the touch code
 * walks. The guided stop gets the same objects, with the can and the wiper placed differently.
 */
#include "engine/log.h"
#include "game/car.h"
#include "game/lug_ring.h"
#include "game/single_in_game.h"

namespace {
// Placements on the first side; w and h are the object's own picture size.
constexpr float kJackEdgeDivisor = 2.5f;
constexpr float kDropJackXDivisor = 2.15f;
// With the hub at x = 400 and a tire 80 wide, the tire waits at 400 - 1.25 * 80 = 300.
constexpr float kNewTireOffsetInWidths = 1.25f;
constexpr float kGasCanXShare = 0.5f;
// The tutorial's can stands further right, out of the card's way.
constexpr float kTutorialGasCanXDivisor = 1.5f;
const engine::Vec2 kWiperHome(840, 560);
constexpr int kTutorialWiperZ = 100;
constexpr int kTutorialWiperTag = 1000;
}  // namespace

engine::Vec2 QRN_SingleInGame::firstSideTireHome(const QRN_PitTask* tire) const {
    const engine::Vec2 hub = car->getRightTirePosition();
    return engine::Vec2(hub.x - kNewTireOffsetInWidths * tire->getContentSize().width, hub.y);
}

// A jack 100 wide is placed 40 in from the window's right edge.
float QRN_SingleInGame::jackEdgeInset(const QRN_PitTask* jack) {
    return jack->getContentSize().width / kJackEdgeDivisor;
}

// Expects a newly created object whose one reference belongs to the caller, and gives that
// reference up at the end. homePosition keeps the starting place apart from the position that
// dragging changes.
void QRN_SingleInGame::placeTask(QRN_PitTask* task, const engine::Vec2& position,
                                 engine::Node* parent, int z, int tag) {
    task->setPosition(position);
    task->homePosition = position;
    parent->addChild(task, z, tag);
    tasksArray.push_back(task);
    // The scene tree and tasksArray now keep it; the creator's reference goes.
    task->release();
}

void QRN_SingleInGame::layoutTasks(bool tutorial) {
    const int none = engine::Node::kInvalidTag;
    const engine::Vec2 hub = car->getRightTirePosition();

    auto* jack = new QRN_PitTask(kPitTaskJack);
    placeTask(jack, engine::Vec2(winSize.width - jackEdgeInset(jack), winSize.height / 2), this, 0,
              none);
    if (!tutorial) engine::log("taks done : 1");

    auto* dropJack = new QRN_PitTask(kPitTaskDropJack);
    const engine::Size dropSize = dropJack->getContentSize();
    // The drop jack, like the new tire below, starts hidden: its turn comes later in the stop.
    dropJack->setVisible(false);
    placeTask(dropJack,
              engine::Vec2(winSize.width - dropSize.width / kDropJackXDivisor, dropSize.height / 2),
              this, 1, none);
    if (!tutorial) engine::log("taks done : 2");

    // Each nut's index, from 0 up, doubles as its node tag.
    for (int i = 0; i < pitcrew::kLugNutCount; ++i)
        placeTask(new QRN_PitTask(kPitTaskLugNut), pitcrew::lugNutPosition(hub, i), this, 0, i);

    engine::log(tutorial ? "tasktireshit" : "start task tire");
    auto* tire = new QRN_PitTask(kPitTaskNewTire);
    tire->setVisible(false);
    placeTask(tire, firstSideTireHome(tire), this, 0, none);

    if (!tutorial) engine::log("start task gas");
    const float gasX =
        tutorial ? winSize.width / kTutorialGasCanXDivisor : winSize.width * kGasCanXShare;
    placeTask(new QRN_PitTask(kPitTaskGas), engine::Vec2(gasX, winSize.height), this, 0, none);

    if (!tutorial) engine::log("start task windshield");
    auto* wiper = new QRN_PitTask(kPitTaskWiper);
    if (tutorial)
        placeTask(wiper, kWiperHome, windshieldLayer, kTutorialWiperZ, kTutorialWiperTag);
    else
        placeTask(wiper, kWiperHome, windshieldLayer, 0, none);
    if (!tutorial) engine::log("object released");
}
