/*
 * Drives the game from a text script, one command at a time. `run` reads a line, has the engine
 * parse it and passes the result to `execute`, which turns it into touches, frames, a state
 * report, a picture or an application event. Gestures mix touches with frames so that the game
 * runs between the finger's steps. Touches and frames go to the shared Director, and once that has
 * ended no further line is read.
 */
#include "script_runner.h"

#include <iostream>
#include <utility>

#include "app/state_report.h"
#include "engine/application.h"
#include "engine/backend/software_shot.h"
#include "engine/director.h"

namespace desktop {

namespace {
constexpr float kFrameTime = engine::kFixedFrameTime;
enum Phase { kBegan, kMoved, kEnded };
}  // namespace

void runHeadlessFrames(int count) {
    engine::Director& director = engine::Director::instance();
    // Asked before each frame, since the game can end during the one before.
    for (int i = 0; i < count && !director.isEnded(); ++i) director.mainLoop(kFrameTime);
}

void ScriptRunner::setUnknownCommandHook(CommandHook hook) {
    unknownCommand_ = std::move(hook);
}

int ScriptRunner::run(std::istream& in) {
    std::string line;
    for (int number = 1;; ++number) {
        const engine::ScriptRead read = engine::readScriptLine(in, line);
        if (read == engine::ScriptRead::End) break;
        if (read == engine::ScriptRead::TooLong) {
            std::cerr << "script:" << number << ": a line longer than "
                      << engine::kMaxScriptLineBytes << " bytes" << std::endl;
            return kBadScriptLine;
        }
        engine::ScriptLine parsed = engine::parseScriptLine(line);
        std::string error = parsed.error;
        // The return value of `execute` is not looked at here, so a case that fails has to set a
        // message.
        if (parsed.ok() && parsed.command) execute(*parsed.command, &error);
        // The hook gets a word the parser did not know. When it takes the line, its own message
        // replaces the parser's, and an empty one clears the error.
        if (!parsed.unknownWord.empty() && unknownCommand_) {
            std::string own;
            if (unknownCommand_(parsed.unknownWord, parsed.rest, &own)) error = own;
        }
        if (!error.empty()) {
            std::cerr << "script:" << number << ": " << error << std::endl;
            return kBadScriptLine;
        }
        if (engine::Director::instance().isEnded()) break;
    }
    return 0;
}

void ScriptRunner::runFrames(int count) {
    runHeadlessFrames(count);
}

void ScriptRunner::touch(int phase, int id, const engine::Vec2& designPoint) {
    engine::Director& director = engine::Director::instance();
    // Scripts give design points, while the director is handed view coordinates.
    engine::Vec2 view = director.convertToView(designPoint);
    const std::vector<engine::TouchPoint> points{{id, view.x, view.y}};
    if (phase == kBegan) director.touchesBegan(points);
    if (phase == kMoved) director.touchesMoved(points);
    if (phase == kEnded) director.touchesEnded(points);
}

bool ScriptRunner::execute(const engine::ScriptCommand& c, std::string* error) {
    using engine::ScriptOp;
    engine::Application* app = engine::Application::getInstance();
    switch (c.op) {
        case ScriptOp::Frames:
            runFrames(c.count);
            break;
        case ScriptOp::Down:
            touch(kBegan, c.touchId, c.from);
            break;
        case ScriptOp::Move:
            touch(kMoved, c.touchId, c.from);
            break;
        case ScriptOp::Up:
            touch(kEnded, c.touchId, c.from);
            break;
        case ScriptOp::Tap:
            touch(kBegan, 0, c.from);
            // Without this frame the finger would go down and up with no frame in between.
            runFrames(1);
            touch(kEnded, 0, c.from);
            break;
        case ScriptOp::Drag:
            touch(kBegan, 0, c.from);
            // With a count of 4 from x = 100 to x = 300, f is 0.25, 0.5, 0.75 and 1, giving 150,
            // 200, 250 and 300. A count of 0 skips the loop, so nothing divides by zero.
            for (int i = 1; i <= c.count; ++i) {
                runFrames(1);
                float f = float(i) / float(c.count);
                touch(kMoved, 0, c.from + (c.to - c.from) * f);
            }
            // Runs one frame with the finger at its last point before it lifts.
            runFrames(1);
            touch(kEnded, 0, c.to);
            break;
        case ScriptOp::State:
            out_ << pitcrew::describeState().dump(-1, ' ', false,
                                                  nlohmann::json::error_handler_t::replace)
                 << '\n'
                 << std::flush;
            break;
        case ScriptOp::Shot:
            if (!engine::saveSceneShot(c.file)) {
                *error = "cannot save the shot " + c.file + " (the log says why)";
                return false;
            }
            break;
        case ScriptOp::Background:
            if (app) app->applicationDidEnterBackground();
            break;
        case ScriptOp::Foreground:
            if (app) app->applicationWillEnterForeground();
            break;
        case ScriptOp::Cancel:
            engine::Director::instance().cancelAllTouches();
            break;
    }
    return true;
}

}  // namespace desktop
