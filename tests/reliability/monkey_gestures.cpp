// The monkey's choices: what its fingers do next, when the bot plays, what a turn holds.
#include <algorithm>

#include "engine/engine.h"
#include "monkey.h"
#include "monkey_parts.h"

namespace reliability {

namespace {

using monkey_parts::centreOf;
using monkey_parts::field;
using monkey_parts::kFirstMonkeyFinger;
using monkey_parts::kLastMonkeyFinger;
using nlohmann::json;

// A bot that has not finished its stop by then (the monkey's noise got in its way) is
// dismissed.
constexpr int kBotPatienceFrames = 60 * 80;

// Text a Java side might send: format directives, quotes, JSON punctuation, line breaks,
// bytes that are not UTF-8, a lone surrogate as modified UTF-8 has it, long and empty text.
const char* const kNames[] = {
    "Ana",
    "Speedy Sam",
    "%s%n%x%p",
    "quote\" and 'single'",
    "new\nline\r\n",
    "{\"a\":[1,2]}\\",
    "\xFF\xFE bad",
    "\xED\xA0\xBD half",
    "",
    "Zo\xC3\xAB \xF0\x9F\x98\x80",
};
// One pool serves both sides' scores, so a turn state can mix a plain time with a directive, a
// line break or no text.
const char* const kScores[] = {"0", "  48.125", "1:05.250", "%n", "\n", "", "\xC0\x80"};

}  // namespace

// ---------------------------------------------------------------- what to do next

engine::Vec2 Monkey::somewhere() {
    std::uniform_real_distribution<float> x(-60, 1020), y(-60, 700);
    return {x(random_), y(random_)};
}

// Gathers the centres of what the state line offers to touch, picks one evenly and shifts it by up
// to 12 on each axis. With nothing to aim at it falls back to somewhere().
engine::Vec2 Monkey::aimed(const json& state) {
    std::vector<engine::Vec2> targets;
    for (const auto& item : field(state, "menus"))
        if (item.value("visible", false)) targets.push_back(centreOf(item["box"]));
    const json& game = field(state, "game");
    if (game.is_object()) {
        for (const auto& task : game["tasks"])
            if (task.value("visible", false))
                targets.push_back({task.value("x", 0.0f), task.value("y", 0.0f)});
        // field() turns a missing control into null, so game[control] is read only once the
        // control is known to be there.
        for (const char* control : {"exitButton", "loosenButton", "tightenButton"})
            if (field(game, control).is_object() && game[control].value("visible", false))
                targets.push_back(centreOf(game[control]));
        for (const char* target : {"fillerTarget", "tireTarget", "wiperTarget"})
            targets.push_back({game[target].value("x", 0.0f), game[target].value("y", 0.0f)});
    }
    // Must come before the pick: with no targets, size() - 1 would wrap round to a huge index.
    if (targets.empty()) return somewhere();
    std::uniform_int_distribution<std::size_t> pick(0, targets.size() - 1);
    std::uniform_real_distribution<float> jitter(-12, 12);
    const engine::Vec2 t = targets[pick(random_)];
    return {t.x + jitter(random_), t.y + jitter(random_)};
}

// Rolls 0 to 3 try the bot and, when it is refused, fall through to navigating like 4 to 44.
// Navigating also needs the dwell to be over; until then those rolls make chaos too. A roll of 2
// on a paused game with the dwell over therefore navigates.
void Monkey::decide(const json& state) {
    std::uniform_int_distribution<int> kind(0, 99);
    const int roll = kind(random_);
    if (roll < 4 && startBot(state.value("scene", ""))) return;
    if (roll < 45 && frame_ >= dwellUntil_) {
        navigate(state);
        return;
    }
    chaos(state);
}

// Taps one of the visible items with this tag, or any visible item when tag is negative. False
// means nothing was queued.
bool Monkey::tapMenuItem(const json& state, int tag) {
    std::vector<engine::Vec2> choices;
    for (const auto& item : field(state, "menus"))
        if (item.value("visible", false) && (tag < 0 || item.value("tag", -1) == tag))
            choices.push_back(centreOf(item["box"]));
    if (choices.empty()) return false;
    tap(choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random_)],
        kFirstMonkeyFinger);
    return true;
}

void Monkey::navigate(const json& state) {
    const std::string screen = state.value("scene", "");
    // Holds off the next navigate(), since decide() compares frame_ with dwellUntil_. At 60 frames
    // a second, 60 * 3 to 60 * 30 is 3 to 30 seconds.
    auto dwell = [this](int low, int high) {
        dwellUntil_ = frame_ + std::uniform_int_distribution<int>(low, high)(random_);
    };
    if (screen == "QRN_MainMenuOrvek") {
        // Every way out of the menu, exit and the quote page included.
        static const int kGoals[] = {2, 11, 18, 6, 15, 15, 22, 9, 20};
        // The bounds are the first and last index of kGoals and must follow its length. Tag 15 is
        // listed twice, so it comes up 2 times in 9.
        const int goal = kGoals[std::uniform_int_distribution<std::size_t>(0, 8)(random_)];
        // An item that is not on show starts no dwell, so another goal can be tried at the next
        // decision.
        if (tapMenuItem(state, goal)) dwell(60 * 3, 60 * 30);
    } else if (screen == "QRN_SingleInGame") {
        const json& exit = field(field(state, "game"), "exitButton");
        if (state.contains("results"))
            tapMenuItem(state, -1);
        else if (exit.is_object() && exit.value("visible", false))
            tap(centreOf(exit), kFirstMonkeyFinger);
        dwell(60, 60 * 5);
    } else if (screen == "QRN_Multiplayer") {
        const json& match = field(state, "multiplayer");
        if (!match.value("pitNowVisible", false) && std::bernoulli_distribution(0.6)(random_)) {
            Event turn{Event::Turn};
            turn.ownTurn = true;
            queue_.push_back({turn});
        } else {
            tapMenuItem(state, -1);
        }
        dwell(30, 60 * 4);
    } else {
        tapMenuItem(state, -1);
        dwell(30, 60 * 4);
    }
}

// Queues one gesture or interruption by weight: of 100 rolls, 40 are taps, 18 drags, 10 several
// fingers, 7 pumps, 10 pauses, 4 trips to the background, 2 cancels and 9 the turn branch.
void Monkey::chaos(const json& state) {
    std::bernoulli_distribution half(0.5);
    auto point = [&] { return half(random_) ? aimed(state) : somewhere(); };
    std::uniform_int_distribution<int> finger(kFirstMonkeyFinger, kLastMonkeyFinger);
    const std::string screen = state.value("scene", "");
    const int roll = std::uniform_int_distribution<int>(0, 99)(random_);
    if (roll < 40) {
        tap(point(), finger(random_));
    } else if (roll < 58) {
        drag(point(), point(), std::uniform_int_distribution<int>(1, 30)(random_), finger(random_));
    } else if (roll < 68) {
        severalFingers(state);
    } else if (roll < 75) {
        pump(point(), std::uniform_int_distribution<int>(1, 6)(random_));
    } else if (roll < 85) {
        waitFrames(std::uniform_int_distribution<int>(1, 90)(random_));
    } else if (roll < 89) {
        awayAndBack();
    } else if (roll < 91) {
        queue_.push_back({{Event::Cancel}});
    } else {
        // More often where a turn state is waited for.
        if (screen == "QRN_Multiplayer" || roll < 94) queue_.push_back({{Event::Turn}});
        // Rolls 94 to 99 on other screens send no turn, and this empty frame is then all they
        // queue.
        waitFrames(1);
    }
}

// The finger stays down for 0 to 8 empty frames; with 0 the Up is in the very next frame.
void Monkey::tap(engine::Vec2 p, int finger) {
    queue_.push_back({{Event::Down, finger, p}});
    waitFrames(std::uniform_int_distribution<int>(0, 8)(random_));
    queue_.push_back({{Event::Up, finger, p}});
}

// Takes steps + 2 frames. Move i covers i / steps of the way, so 4 steps from x 0 to 100 pass 25,
// 50, 75 and 100, and the finger lifts where it last moved.
void Monkey::drag(engine::Vec2 from, engine::Vec2 to, int steps, int finger) {
    queue_.push_back({{Event::Down, finger, from}});
    for (int i = 1; i <= steps; ++i)
        queue_.push_back({{Event::Move, finger, from + (to - from) * (float(i) / float(steps))}});
    queue_.push_back({{Event::Up, finger, to}});
}

// Each stroke is four moves, with y less by 100, 200, 100 and 0, so it ends where it began and the
// next stroke, or the Up, goes on from there.
void Monkey::pump(engine::Vec2 at, int strokes) {
    const int finger = kFirstMonkeyFinger;
    queue_.push_back({{Event::Down, finger, at}});
    for (int i = 0; i < strokes; ++i) {
        for (float depth : {100.0f, 200.0f, 100.0f, 0.0f})
            queue_.push_back({{Event::Move, finger, at + engine::Vec2(0, -depth)}});
    }
    queue_.push_back({{Event::Up, finger, at}});
}

// Ids count up from kFirstMonkeyFinger, so four fingers are 1 to 4, within the monkey's range and
// clear of the bot's 0.
void Monkey::severalFingers(const json& state) {
    std::bernoulli_distribution half(0.5);
    const int count = std::uniform_int_distribution<int>(2, 4)(random_);
    std::vector<std::pair<int, engine::Vec2>> fingers;
    for (int i = 0; i < count; ++i)
        fingers.push_back({kFirstMonkeyFinger + i, half(random_) ? aimed(state) : somewhere()});
    Frame down;
    for (const auto& [id, p] : fingers) down.push_back({Event::Down, id, p});
    queue_.push_back(down);
    const int steps = std::uniform_int_distribution<int>(1, 20)(random_);
    std::uniform_real_distribution<float> step(-25, 25);
    for (int s = 0; s < steps; ++s) {
        Frame moves;
        // Taken by reference: each step adds to the last position, and the Up later uses where the
        // finger ended.
        for (auto& [id, p] : fingers) {
            p = p + engine::Vec2(step(random_), step(random_));
            moves.push_back({Event::Move, id, p});
        }
        queue_.push_back(moves);
    }
    // They lift in any order, one a frame; now and then one stays down for later.
    std::shuffle(fingers.begin(), fingers.end(), random_);
    // After the shuffle the last entry is a random finger; dropping it leaves it without an Up
    // here.
    if (std::bernoulli_distribution(0.2)(random_)) fingers.pop_back();
    for (const auto& [id, p] : fingers) queue_.push_back({{Event::Up, id, p}});
}

void Monkey::awayAndBack() {
    queue_.push_back({{Event::Background}});
    waitFrames(std::uniform_int_distribution<int>(1, 120)(random_));
    queue_.push_back({{Event::Foreground}});
}

void Monkey::waitFrames(int n) {
    for (int i = 0; i < n; ++i) queue_.push_back({});
}

// A refusal changes nothing, so decide() can go on with the same roll.
bool Monkey::startBot(const std::string& screen) {
    if (screen != "QRN_MainMenuOrvek" && screen != "QRN_SingleInGame") return false;
    if (engine::Director::instance().isPaused()) return false;
    AutoplayBot::Fingers fingers;
    // The bot's touches are only collected in botEvents_ here. The callbacks hold `this`, so the
    // bot must not outlive the monkey.
    fingers.down = [this](int id, engine::Vec2 p) { botEvents_.push_back({Event::Down, id, p}); };
    fingers.move = [this](int id, engine::Vec2 p) { botEvents_.push_back({Event::Move, id, p}); };
    fingers.up = [this](int id, engine::Vec2 p) { botEvents_.push_back({Event::Up, id, p}); };
    bot_ = std::make_unique<AutoplayBot>(1, std::move(fingers));
    botFrames_ = 0;
    // Gestures still waiting are dropped so they do not play into the bot's.
    queue_.clear();
    return true;
}

void Monkey::runBot(const json& state) {
    const std::string screen = state.value("scene", "");
    const bool itsScreen =
        screen == "QRN_MainMenuOrvek" || screen == "QRN_Loading" || screen == "QRN_SingleInGame";
    // bot_ must be set on entry. The count goes up only when neither earlier test ends the bot;
    // the 4801st such frame dismisses it.
    if (bot_->finished() || !itsScreen || ++botFrames_ > kBotPatienceFrames) {
        bot_.reset();
        // Whatever the bot still held goes up with it.
        if (engine::Director::instance().activeTouchCount() > 0)
            queue_.push_back({{Event::Cancel}});
        return;
    }
    bot_->beforeFrame(state);
    // A little noise from the other fingers while it plays.
    if (std::bernoulli_distribution(0.01)(random_)) tap(somewhere(), kLastMonkeyFinger);
}

pitcrew::TurnState Monkey::randomTurnState(bool ownTurn) {
    auto pickOf = [this](const auto& pool) {
        std::uniform_int_distribution<std::size_t> i(0, std::size(pool) - 1);
        return std::string(pool[i(random_)]);
    };
    pitcrew::TurnState state(pitcrew::kTurnStateSize);
    state[pitcrew::kTurnOwnId] = "me";
    state[pitcrew::kTurnOpponentId] = pickOf(kNames);
    // The || binds tighter than the ?:, so ownTurn makes "me" the holder for certain; otherwise it
    // is an even chance.
    state[pitcrew::kTurnHolderId] =
        ownTurn || std::bernoulli_distribution(0.5)(random_) ? "me" : "sam";
    state[pitcrew::kTurnOwnName] = pickOf(kNames);
    state[pitcrew::kTurnOpponentName] = pickOf(kNames);
    // Rounds count from 1, so the two Before constants name the slot just ahead of each side's
    // first score.
    for (int n = 1; n <= pitcrew::kMatchRounds; ++n) {
        state[pitcrew::kTurnOwnScoreBefore + n] = pickOf(kScores);
        state[pitcrew::kTurnOppScoreBefore + n] = pickOf(kScores);
    }
    if (std::bernoulli_distribution(0.1)(random_)) state[0] += std::string(400, 'n');
    return state;
}

}  // namespace reliability
