/*
 * Plays the game by turning state dumps into touches, handing the fingers at most one queued event
 * per frame. A new state is read only once the queue has run dry, so a gesture plays out whole
 * before the next decision. Deciding goes by scene: menus are tapped through by tag, and the game
 * scene picks the first useful action in a fixed order. Results are stored once per run, and that
 * moment also restarts the frame budget.
 */
#include "autoplay_bot.h"

#include <cmath>

namespace {

using nlohmann::json;

// Object kinds as the state dump numbers them.
constexpr int kGas = 0, kJack = 1, kLugNut = 2, kNewTire = 3, kDropJack = 4, kWiper = 6;
constexpr int kStateDone = 2;
constexpr int kPitNowTag = 2;
constexpr int kRecordsTag = 18;
// The drills' buttons on the records screen.
int drillTag(const std::string& drill) {
    // Any name other than "jack" or "gas" gets the tire drill's button.
    return drill == "jack" ? 40 : drill == "gas" ? 41 : 42;
}
constexpr int kRetryTag = 0;
// A stop is over in well under a minute when things go right; past this the bot gives up.
constexpr long kStuckFrames = 60L * 400;
// A jack stroke: two moves of half the travel each, so no single move is big enough to be
// ignored by the jack.
constexpr float kPumpTravel = 200;
// With four moves per stroke plus the press and the release, one pump takes 18 frames.
constexpr int kPumpStrokes = 4;
constexpr int kDragSteps = 8;

engine::Vec2 pointOf(const json& j) {
    return {j.value("x", 0.0f), j.value("y", 0.0f)};
}

// Centre of a {x, y, w, h} box, or of an object's "box".
engine::Vec2 centreOf(const json& j) {
    // A reference, so the box is not copied. A box with x 10 and w 40 has its centre at x 30.
    const json& box = j.contains("box") ? j["box"] : j;
    return {box.value("x", 0.0f) + box.value("w", 0.0f) / 2,
            box.value("y", 0.0f) + box.value("h", 0.0f) / 2};
}

bool visible(const json& j) {
    return j.value("visible", false);
}

// The result points into `tasks`, so it is good only while that state lives; null when no task has
// the type. A task without a type reads as -1 and matches no kind.
const json* firstTask(const json& tasks, int type) {
    for (const auto& t : tasks)
        if (t.value("type", -1) == type) return &t;
    return nullptr;
}

}  // namespace

AutoplayBot::AutoplayBot(int stops, std::string drill, Fingers fingers)
    : stopsWanted_(stops), drill_(std::move(drill)), fingers_(std::move(fingers)) {}

void AutoplayBot::beforeFrame(const json& state) {
    beforeFrame([&state] { return state; });
}

void AutoplayBot::beforeFrame(const std::function<json()>& readState) {
    if (finished_) return;
    // Menu and loading frames count too, since only taking results resets the counter. Giving up
    // sets both flags: finished() alone tells the caller to stop, stuck() tells why.
    if (++framesInStop_ > kStuckFrames) {
        stuck_ = finished_ = true;
        return;
    }
    if (queue_.empty()) decide(readState());
    // Still empty after deciding when the last wanted results were just taken: no further touch
    // follows.
    if (queue_.empty()) return;
    Event e = queue_.front();
    queue_.pop_front();
    switch (e.kind) {
        case Event::Down:
            fingers_.down(0, e.point);
            break;
        case Event::Move:
            fingers_.move(0, e.point);
            break;
        case Event::Up:
            fingers_.up(0, e.point);
            break;
        case Event::Wait:
            break;
    }
}

void AutoplayBot::tap(engine::Vec2 p) {
    queue_.push_back({Event::Down, p});
    queue_.push_back({Event::Up, p});
}

void AutoplayBot::drag(engine::Vec2 from, engine::Vec2 to, int steps) {
    queue_.push_back({Event::Down, from});
    for (int i = 1; i <= steps; ++i) {
        // With 8 steps the second move is at 0.25 of the way and the last at exactly 1, so the
        // finger is on the target before it lifts.
        float f = float(i) / float(steps);
        queue_.push_back({Event::Move, from + (to - from) * f});
    }
    queue_.push_back({Event::Up, to});
}

void AutoplayBot::pump(engine::Vec2 from, float travel, int strokes) {
    // For a travel of 200 a stroke visits offsets -100, -200, -100 and 0 in y. Ending at the start
    // lets the next stroke follow without a jump.
    const engine::Vec2 half(0, -travel / 2), full(0, -travel);
    queue_.push_back({Event::Down, from});
    for (int i = 0; i < strokes; ++i) {
        queue_.push_back({Event::Move, from + half});
        queue_.push_back({Event::Move, from + full});
        queue_.push_back({Event::Move, from + half});
        queue_.push_back({Event::Move, from});
    }
    queue_.push_back({Event::Up, from});
}

void AutoplayBot::wait(int frames) {
    for (int i = 0; i < frames; ++i) queue_.push_back({Event::Wait, {}});
}

// False means nothing was queued; the caller then has to queue a wait itself.
bool AutoplayBot::tapMenuItem(const json& state, int tag) {
    for (const auto& item : state.value("menus", json::array())) {
        if (item.value("tag", -1) == tag && item.value("visible", false)) {
            tap(centreOf(item));
            return true;
        }
    }
    return false;
}

void AutoplayBot::decide(const json& state) {
    const std::string scene = state.value("scene", "");
    if (scene == "QRN_MainMenuOrvek") {
        if (!tapMenuItem(state, drill_.empty() ? kPitNowTag : kRecordsTag)) wait(1);
        return;
    }
    // Without a drill this screen falls through to the plain wait below.
    if (scene == "QRN_RecordsOrvek" && !drill_.empty()) {
        if (!tapMenuItem(state, drillTag(drill_))) wait(1);
        return;
    }
    if (scene == "QRN_SingleInGame" && state.contains("game")) {
        decideInGame(state);
        return;
    }
    // Splash, loading screen: nothing to do but wait.
    resultsTaken_ = false;
    wait(1);
}

// Call after the run is stored, so that `finishedRuns` includes it.
void AutoplayBot::takeResults(std::size_t finishedRuns) {
    resultsTaken_ = true;
    framesInStop_ = 0;
    if (int(finishedRuns) >= stopsWanted_) finished_ = true;
}

void AutoplayBot::decideInGame(const json& state) {
    // The results stay in the state for several decisions while Retry is being pressed;
    // `resultsTaken_` keeps the same run from being stored twice.
    if (state.contains("results")) {
        if (!resultsTaken_) {
            StopTimes times;
            const auto& labels = state["results"]["labels"];
            // Bounded by both sizes: missing labels leave empty texts, extra ones are ignored.
            for (std::size_t i = 0; i < times.size() && i < labels.size(); ++i)
                times[i] = labels[i].get<std::string>();
            stops_.push_back(times);
            takeResults(stops_.size());
            if (finished_) return;
        }
        if (!tapMenuItem(state, kRetryTag)) wait(1);
        return;
    }
    if (state.contains("drillResults")) {
        if (!resultsTaken_) {
            const json& r = state["drillResults"];
            drillRuns_.push_back(
                {r.value("time", ""), r.value("best", ""), r.value("comparison", "")});
            takeResults(drillRuns_.size());
            if (finished_) return;
        }
        if (!tapMenuItem(state, kRetryTag)) wait(1);
        return;
    }
    // A drill's Retry starts the next run without a loading screen between them.
    resultsTaken_ = false;
    const json& g = state["game"];
    if (!g.value("bPitStarted", false)) {
        wait(1);
        return;
    }
    const json& tasks = g["tasks"];
    // Each of these is null when the dump lists no such task, hence the pointer tests below.
    const json* gas = firstTask(tasks, kGas);
    const json* jack = firstTask(tasks, kJack);
    const json* tire = firstTask(tasks, kNewTire);
    const json* dropJack = firstTask(tasks, kDropJack);
    const json* wiper = firstTask(tasks, kWiper);
    const bool tighten = g.value("bTightenMode", false);
    const bool wheelOff = g.value("bWheelOff", false);

    // Fuel first: the fills take five seconds each and run while the rest is done.
    if (gas && gas->value("state", 0) != kStateDone && g.value("gasFillsDone", 0) < 2 &&
        !g.value("bFillGas", false)) {
        // Reached again after the first fill ends, until two are done; while one runs, the wheel
        // work below goes on.
        drag(pointOf(*gas), pointOf(g["fillerTarget"]), kDragSteps);
        return;
    }
    if (!wheelOff) {
        for (const auto& nut : tasks) {
            if (nut.value("type", -1) != kLugNut || nut.value("state", 0) == kStateDone) continue;
            // In the wrong mode this decision only switches it; the nut is tapped at a later one,
            // when the dump shows the new mode.
            if (tighten)
                tap(centreOf(g["loosenButton"]));
            else
                tap(pointOf(nut));
            return;
        }
        // Reached only when no lug nut is left undone, because the loop returns at the first one
        // that is.
        if (jack && jack->value("state", 0) != kStateDone) {
            pump(pointOf(*jack), kPumpTravel, kPumpStrokes);
            return;
        }
    } else {
        // The new tire goes on before any nut is tightened.
        if (tire && tire->value("state", 0) != kStateDone) {
            drag(pointOf(*tire), pointOf(g["tireTarget"]), kDragSteps);
            return;
        }
        for (const auto& nut : tasks) {
            if (nut.value("type", -1) != kLugNut || nut.value("state", 0) == kStateDone) continue;
            if (!tighten)
                tap(centreOf(g["tightenButton"]));
            else
                tap(pointOf(nut));
            return;
        }
    }
    if (wiper && wiper->value("state", 0) != kStateDone && visible(g["windshieldLayer"])) {
        drag(pointOf(*wiper), pointOf(g["wiperTarget"]), kDragSteps);
        return;
    }
    // Judged by visibility, not by its state as the other tasks are.
    if (dropJack && visible(*dropJack)) {
        tap(pointOf(*dropJack));
        return;
    }
    // Nothing can be done yet, for instance while a fill is still running; look again next frame.
    wait(1);
}
