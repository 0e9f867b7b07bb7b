/*
 * Runs the game loop with a bot in the player's place. Each turn lets the bot queue or send a
 * touch, steps the director by one fixed frame time and prints the runs that finished in that
 * frame. Touches travel back through directorFingers and feed, so the director gets them in view
 * units. The loop ends when the bot finishes, which includes getting stuck, or when the director
 * ends, and the exit code is worked out after that.
 */
#include "autoplay.h"

#include <cstdio>

#include "app/state_report.h"
#include "autoplay_bot.h"
#include "engine/backend/fixed_step.h"
#include "engine/backend/software_shot.h"
#include "engine/director.h"

namespace desktop {

namespace {
constexpr float kFrameTime = engine::kFixedFrameTime;
constexpr int kStuckExit = 4;
const char* const kTimeNames[] = {"total", "first side", "second side", "lug nuts",
                                  "jack",  "gas",        "reaction"};

// Phase 0 is down, 1 is move and 2 is up; any other value sends nothing.
void feed(int phase, int id, engine::Vec2 designPoint) {
    auto& director = engine::Director::instance();
    engine::Vec2 view = director.convertToView(designPoint);
    std::vector<engine::TouchPoint> points{{id, view.x, view.y}};
    if (phase == 0) director.touchesBegan(points);
    if (phase == 1) director.touchesMoved(points);
    if (phase == 2) director.touchesEnded(points);
}

void printStop(std::size_t number, const AutoplayBot::StopTimes& times) {
    std::printf("stop %zu:", number);
    for (std::size_t i = 0; i < times.size(); ++i)
        std::printf("%s %s %s", i ? " |" : "", kTimeNames[i], times[i].c_str());
    std::printf("\n");
    std::fflush(stdout);
}

void printDrill(std::size_t number, const std::string& drill, const AutoplayBot::DrillRun& run) {
    std::printf("drill %s %zu: time %s | %s | %s\n", drill.c_str(), number, run.time.c_str(),
                run.best.c_str(), run.comparison.c_str());
    std::fflush(stdout);
}

std::size_t runsPlayed(const AutoplayBot& bot) {
    return bot.drill().empty() ? bot.stops().size() : bot.drillRuns().size();
}
}  // namespace

AutoplayBot::Fingers directorFingers() {
    return {[](int id, engine::Vec2 p) { feed(0, id, p); },
            [](int id, engine::Vec2 p) { feed(1, id, p); },
            [](int id, engine::Vec2 p) { feed(2, id, p); }};
}

// Both loops share one counter, so a bot must fill only one of the two lists: with two stops
// already printed, the first two drill runs would be skipped.
void printNewStops(const AutoplayBot& bot, std::size_t* printed) {
    while (*printed < bot.stops().size()) {
        printStop(*printed + 1, bot.stops()[*printed]);
        ++*printed;
    }
    while (*printed < bot.drillRuns().size()) {
        printDrill(*printed + 1, bot.drill(), bot.drillRuns()[*printed]);
        ++*printed;
    }
}

int autoplayExitCode(const AutoplayBot& bot, int stops) {
    // A director that ends early also counts as a failure: 2 runs of 3 give the stuck code even
    // though stuck() is false.
    if (!bot.stuck() && int(runsPlayed(bot)) >= stops) return 0;
    // The replace handler keeps dump from throwing on text that is not valid UTF-8.
    std::fprintf(stderr, "autoplay: the bot got stuck after %zu of %d stops; last state:\n%s\n",
                 runsPlayed(bot), stops,
                 pitcrew::describeState()
                     .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                     .c_str());
    return kStuckExit;
}

int runAutoplay(int stops, const std::string& shot, const std::string& drill) {
    AutoplayBot bot(stops, drill, directorFingers());
    auto& director = engine::Director::instance();
    std::size_t printed = 0;
    while (!bot.finished() && !director.isEnded()) {
        bot.beforeFrame(pitcrew::describeState);
        director.mainLoop(kFrameTime);
        printNewStops(bot, &printed);
    }
    // The bot presses nothing after its last wanted run, so the results screen is still up here. A
    // failed save returns 1 ahead of the bot's own code.
    if (!shot.empty() && !engine::saveSceneShot(shot)) return 1;
    return autoplayExitCode(bot, stops);
}

}  // namespace desktop
