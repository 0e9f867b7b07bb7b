// The monkey's frame loop: decide, touch, run the frame, check, and launch again after an exit.
#include "monkey.h"

#include <thread>

#include "app/state_report.h"
#include "engine/engine.h"
#include "monkey_parts.h"
#include "multiplayer/turn_state_intake.h"
#include "state/shared_class.h"

namespace reliability {

namespace {

using nlohmann::json;
enum Phase { kBegan, kMoved, kEnded };

// FNV-1a, so that a digest means the same from one build to the next.
void mix(std::uint64_t& digest, const std::string& bytes) {
    // Each byte is XORed in before the multiplication, which wraps modulo 2^64, so the order of
    // bytes and of frames counts.
    for (unsigned char c : bytes) digest = (digest ^ c) * 0x100000001b3ULL;
}

}  // namespace

Monkey::Monkey(std::uint64_t seed, const std::string& settingsPath)
    : random_(seed),
      game_(settingsPath),
      bestSoFar_(QRN_SharedClass::kBestTimeSlots, QRN_SharedClass::kEmptySlot) {
    report_.digest = 0xcbf29ce484222325ULL;
}

Monkey::~Monkey() = default;

// Each turn reads the state, picks events, delivers them, runs one frame and then checks the new
// state. While a bot exists it picks the events; otherwise decide is asked only once the queue has
// run dry. A broken rule ends the loop after the frame that showed it.
MonkeyReport Monkey::play(int frames) {
    game_.launch();
    for (frame_ = 0; frame_ < frames && report_.failure.empty(); ++frame_) {
        json state = pitcrew::describeState();
        if (bot_) {
            runBot(state);
        } else if (queue_.empty()) {
            decide(state);
        }
        // The bot's events go ahead of the one queued frame that may join them. The explicit clear
        // is needed because a moved-from vector has no guaranteed contents.
        Frame next = std::move(botEvents_);
        botEvents_.clear();
        if (!queue_.empty()) {
            next.insert(next.end(), queue_.front().begin(), queue_.front().end());
            queue_.pop_front();
        }
        perform(next);
        game_.frame();

        state = pitcrew::describeState();
        check(state);
        state.erase("textureBytes");  // counts what earlier runs in this process left alive
        // The replace handler swaps invalid UTF-8 for a substitute character, where the default
        // would throw in the middle of a run.
        mix(report_.digest, state.dump(-1, ' ', false, json::error_handler_t::replace));
        if (engine::Director::instance().isEnded()) relaunch(state);
    }
    report_.launches = game_.launches();
    return report_;
}

// ---------------------------------------------------------------- doing it

void Monkey::touch(int phase, const std::vector<std::pair<int, engine::Vec2>>& points) {
    engine::Director& director = engine::Director::instance();
    std::vector<engine::TouchPoint> view;
    for (const auto& [id, p] : points) {
        // Events hold game coordinates, while the director takes touches in view coordinates.
        const engine::Vec2 v = director.convertToView(p);
        view.push_back({id, v.x, v.y});
    }
    if (phase == kBegan) director.touchesBegan(view);
    if (phase == kMoved) director.touchesMoved(view);
    if (phase == kEnded) director.touchesEnded(view);
    report_.touches += int(points.size());
}

// Application events and turn states act at once, while touches are gathered and sent afterwards
// as downs, moves, then ups. A frame listing Up, Background, Down therefore plays as Background,
// Down, Up.
void Monkey::perform(const Frame& frame) {
    std::vector<std::pair<int, engine::Vec2>> began, moved, ended;
    for (const Event& e : frame) {
        switch (e.kind) {
            case Event::Down:
                began.push_back({e.finger, e.point});
                break;
            case Event::Move:
                moved.push_back({e.finger, e.point});
                break;
            case Event::Up:
                ended.push_back({e.finger, e.point});
                break;
            case Event::Background:
                engine::Application::getInstance()->applicationDidEnterBackground();
                break;
            case Event::Foreground:
                engine::Application::getInstance()->applicationWillEnterForeground();
                break;
            case Event::Cancel:
                engine::Director::instance().cancelAllTouches();
                break;
            case Event::Turn: {
                pitcrew::TurnState state = randomTurnState(e.ownTurn);
                // Must be read before the state is moved into the delivering thread.
                expectedUserName_ = pitcrew::validUtf8(state[pitcrew::kTurnOwnName]);
                turnPending_ = true;
                ++report_.turnStates;
                // From a thread of its own, as the Java side calls; joined before the frame so
                // that a seed always plays the same way.
                std::thread([&state] { pitcrew::deliverTurnState(std::move(state)); }).join();
                break;
            }
        }
    }
    if (!began.empty()) touch(kBegan, began);
    if (!moved.empty()) touch(kMoved, moved);
    if (!ended.empty()) touch(kEnded, ended);
}

void Monkey::relaunch(const json& state) {
    const auto* shared = QRN_SharedClass::sharedInstance();
    // Copied by value, because the launch below resets the shared state and reads the settings
    // again.
    const std::vector<float> before(shared->bestTimes,
                                    shared->bestTimes + QRN_SharedClass::kBestTimeSlots);
    // Leftover gestures and the bot were meant for the run that ended, so they must not reach the
    // new one.
    queue_.clear();
    bot_.reset();
    game_.launch();
    // This frame is run outside play's loop, so it is neither checked, nor mixed into the digest,
    // nor counted in frame_.
    game_.frame();
    const std::vector<float> after(shared->bestTimes,
                                   shared->bestTimes + QRN_SharedClass::kBestTimeSlots);
    if (after != before) fail("the best times read back after a restart differ", state);
}

}  // namespace reliability
