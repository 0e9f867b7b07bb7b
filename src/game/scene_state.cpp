/*
 * Writes the running stop into a JSON object without changing it. The small helpers turn points,
 * nodes and pit tasks into JSON, and describeState gathers the scene's flags and clocks, the
 * objects, the controls, the car, the gauge and the targets under "game". The replay's progress
 * goes under "replay". The car, the HUD and the windshield are read without a null check, so the
 * scene must be laid out before the first dump.
 */
#include <nlohmann/json.hpp>

#include "game/car.h"
#include "game/hud.h"
#include "game/single_in_game.h"

// What a script or a bot needs to play a whole stop from the state dump alone: every field,
// every object with its home and look, the controls' boxes and the targets of the side.
namespace {
using nlohmann::json;

// A braced list of pairs that each start with a string becomes a JSON object here, not an array.
json point(const engine::Vec2& p) {
    return {{"x", p.x}, {"y", p.y}};
}

// A missing node gives JSON null, so a reader can tell it from one that exists but is hidden.
json box(const engine::Node* node) {
    if (!node) return nullptr;
    const engine::Rect r = node->worldBoundingBox();
    return {{"x", r.origin.x},
            {"y", r.origin.y},
            {"w", r.size.width},
            {"h", r.size.height},
            {"visible", node->isVisibleInTree()}};
}

// x and y are converted to world space when the task has a parent, while homeX and homeY stay in
// the parent's own space. The two pairs compare directly only where those spaces coincide.
json task(const QRN_PitTask& t) {
    const engine::Vec2 world =
        t.getParent() ? t.getParent()->convertToWorldSpace(t.getPosition()) : t.getPosition();
    return {{"type", int(t.taskType)},
            {"state", t.taskState},
            {"x", world.x},
            {"y", world.y},
            {"homeX", t.homePosition.x},
            {"homeY", t.homePosition.y},
            {"visible", t.isVisibleInTree()},
            {"opacity", int(t.getOpacity())},
            {"selected", t.bSelected},
            {"tag", t.getTag()},
            {"picture", t.getPictureName()},
            {"box", box(&t)}};
}
}  // namespace

void QRN_SingleInGame::describeState(json& out) const {
    json& g = out["game"];
    // drillDone tests isDrill first because drill() answers Jack for any type it does not list;
    // without the test an ordinary stop would report its jack as a finished drill. The
    // json(nullptr) gives both branches of the choice for "drill" one type.
    g = {
        {"gameType", int(gameType)},
        {"drill", isDrill() ? json(pitcrew::drillName(drill())) : json(nullptr)},
        {"drillDone", isDrill() && drillJobDone()},
        {"winSize", {{"w", winSize.width}, {"h", winSize.height}}},
        {"totalTime", totalTime},
        {"firstSideTime", firstSideTime},
        {"secondSideTime", secondSideTime},
        {"reactionTime", reactionTime},
        {"jackTime", jackTime},
        {"lugTime", lugTime},
        {"gasTime", gasTime},
        {"bPitStarted", bPitStarted},
        {"bObjectTouched", bObjectTouched},
        {"bFlippedSide", bFlippedSide},
        {"bWheelOff", bWheelOff},
        {"bLugWorkStarted", bLugWorkStarted},
        {"bJackInProgress", bJackInProgress},
        {"bGasInProgress", bGasInProgress},
        {"bFillGas", bFillGas},
        {"gasFillsDone", gasFillsDone},
        {"gasFillTimer", gasFillTimer},
        {"gasPercent", gasPercent},
        {"bDropJackPressed", bDropJackPressed},
        {"bWindshieldDone", bWindshieldDone},
        {"bTightenMode", bTightenMode},
        {"wrongToolCount", wrongToolCount},
        {"bTutorial", bTutorial},
        {"bTutorialDone", bTutorialDone},
        {"tutorialStep", tutorialStep},
        {"bExitPressed", bExitPressed},
        {"touchEnabled", isTouchEnabled()},
    };

    // Starts as an array, so a scene without objects gives an empty list and not null. The order
    // is that of tasksArray; for a nut the tag tells its place on the ring.
    json tasks = json::array();
    for (const auto& t : tasksArray) tasks.push_back(task(*t));
    g["tasks"] = tasks;

    g["exitButton"] = box(exitButton.get());
    g["loosenButton"] = box(loosenButton);
    g["tightenButton"] = box(tightenButton);
    g["lugGunSprite"] = box(lugGunSprite);
    g["switchGunHint"] = box(switchGunHint);
    // The wiper is done as soon as it reaches its target, while the dirt still fades for half a
    // second; dirtOpacity shows how far that has got.
    g["windshieldLayer"] = {{"visible", windshieldLayer->isVisibleInTree()},
                            {"dirt", box(windshieldDirt)},
                            {"dirtOpacity", int(windshieldDirt->getOpacity())},
                            {"dirtPicture", windshieldDirt->getPictureName()}};
    g["countdownSprite"] = box(countdownSprite);
    if (tutorialCard)
        g["tutorialCard"] = {{"picture", tutorialCard->getPictureName()},
                             {"visible", tutorialCard->isVisibleInTree()}};
    else
        g["tutorialCard"] = nullptr;

    // The wheel's own x is relative to the car's layer, so the layer's x is added; layerX 100 and
    // a wheel at 250 give 350.
    g["car"] = {{"layerX", car->getPositionX()},
                {"frontY", car->frontBody->getPositionY()},
                {"rearY", car->rearBody->getPositionY()},
                {"wheelX", car->getPositionX() + car->wheel->getPositionX()},
                {"wheelY", car->wheel->getPositionY()},
                {"wheelOpacity", int(car->wheel->getOpacity())},
                {"wheelPicture", car->wheel->getPictureName()},
                {"liftCar", car->getLiftValueOfCar()},
                {"liftTire", car->getLiftValueOfTire()},
                {"rightTire", point(car->getRightTirePosition())},
                {"flippedTire", point(car->getFlippedTirePosition())}};

    // The bar's visibility stands for the whole gauge, since setGaugeVisible switches its four
    // elements together.
    g["hud"] = {{"timerText", hud->timerText()},
                {"gasPercentText", hud->percentText()},
                {"gasBarScaleX", hud->gasBar->getScaleX()},
                {"gaugeVisible", hud->gasBar->isVisible()}};

    // This point moves during a stop: it rises with the car and jumps to the other filler when the
    // side flips.
    g["fillerTarget"] = point(fillerTarget());
    g["fuelHint"] = box(fuelHint);
    g["tireTarget"] = point(tireTarget());
    g["wiperTarget"] = point(wiperTarget());
    // The handle pumps between these heights; only downward finger travel counts.
    g["jackTravel"] = {{"low", jackLowestY()}, {"high", jackHighestY()}};

    // Beside the game, not in it: a watched run and its recording hash the same state.
    json& r = out["replay"];
    r = {{"step", stepsRun},
         {"recording", replayRecorder.isRecording()},
         {"events", replayRecorder.eventCount()},
         {"finished", bReplayFinished},
         {"watching", nullptr}};
    // Without a player "watching" keeps the null set above, which marks a live run.
    if (replayPlayer)
        r["watching"] = {{"events", replayPlayer->replay().events.size()},
                         {"delivered", replayPlayer->delivered()},
                         {"time", replayPlayer->replay().times[0]}};
}
