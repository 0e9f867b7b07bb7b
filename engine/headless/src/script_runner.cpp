/*
 * Plays a touch script against the Director singleton: each line is parsed, then run as an engine
 * command or handed to a command the host added. Errors come back as strings, empty for success,
 * and the first one ends the script with its line number. Engine commands advance time only where
 * they run frames, so down, move and up lines in a row land with no frame between them.
 */
#include "engine/backend/script_runner.h"

#include <iostream>
#include <utility>

#include "engine/application.h"
#include "engine/director.h"

namespace engine {

namespace {
enum Phase { kBegan, kMoved, kEnded };

void touch(Phase phase, int id, const Vec2& designPoint) {
    Director& director = Director::instance();
    // Scripts speak design units, but the director takes touches in view coordinates.
    Vec2 view = director.convertToView(designPoint);
    const std::vector<TouchPoint> points{{id, view.x, view.y}};
    if (phase == kBegan) director.touchesBegan(points);
    if (phase == kMoved) director.touchesMoved(points);
    if (phase == kEnded) director.touchesEnded(points);
}
}  // namespace

void runHeadlessFrames(int count) {
    Director& director = Director::instance();
    // The end is tested before each frame: a game that ends in frame 3 of 10 gets no fourth.
    for (int i = 0; i < count && !director.isEnded(); ++i) director.mainLoop(kFixedFrameTime);
}

bool ScriptRunner::addCommand(const std::string& word, Command command) {
    // The parser is the test: it hands back the whole word as unknown only if it is one word and
    // not a command of its own. "tap", "two words" and "#x" are all refused.
    if (word.empty() || parseScriptLine(word).unknownWord != word) return false;
    for (Named& named : commands_) {
        if (named.word == word) {
            // Adding a word again replaces its command, so a word has one entry at most.
            named.command = std::move(command);
            return true;
        }
    }
    commands_.push_back({word, std::move(command)});
    return true;
}

void ScriptRunner::setShot(Shot shot) {
    shot_ = std::move(shot);
}

std::string ScriptRunner::unknown(const std::string& word) const {
    std::string names = scriptCommandNames();
    for (const Named& named : commands_) names += ", " + named.word;
    return "unknown command \"" + word + "\"; expected one of " + names;
}

std::string ScriptRunner::runLine(const std::string& line) {
    ScriptLine parsed = parseScriptLine(line);
    if (!parsed.unknownWord.empty()) {
        for (const Named& named : commands_)
            if (named.word == parsed.unknownWord) return named.command(parsed.rest);
        return unknown(echoed(parsed.unknownWord));
    }
    std::string error = parsed.error;
    // A blank or comment line is ok but has no command, so it does nothing and returns no error.
    if (parsed.ok() && parsed.command) execute(*parsed.command, &error);
    return error;
}

int ScriptRunner::run(std::istream& in, std::ostream& errors) {
    std::string line;
    for (int number = 1;; ++number) {
        const ScriptRead read = readScriptLine(in, line);
        if (read == ScriptRead::End) break;
        if (read == ScriptRead::TooLong) {
            errors << "script:" << number << ": a line longer than " << kMaxScriptLineBytes
                   << " bytes" << std::endl;
            return kBadScriptLine;
        }
        const std::string error = runLine(line);
        if (!error.empty()) {
            errors << "script:" << number << ": " << error << std::endl;
            return kBadScriptLine;
        }
        // Lines after the end of the game are not read, and the script still counts as a success.
        if (Director::instance().isEnded()) break;
    }
    return 0;
}

bool ScriptRunner::execute(const ScriptCommand& c, std::string* error) {
    Application* app = Application::getInstance();
    switch (c.op) {
        case ScriptOp::Frames:
            runHeadlessFrames(c.count);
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
            // Without this frame the touch would go down and up before the game had run at all.
            runHeadlessFrames(1);
            touch(kEnded, 0, c.from);
            break;
        case ScriptOp::Drag:
            touch(kBegan, 0, c.from);
            // Each move follows a frame, and one more frame precedes the release. "drag 100 80 400
            // 250 30" is at (250, 165) after move 15, reaches the end at move 30 and takes 31
            // frames.
            for (int i = 1; i <= c.count; ++i) {
                runHeadlessFrames(1);
                float f = float(i) / float(c.count);
                touch(kMoved, 0, c.from + (c.to - c.from) * f);
            }
            runHeadlessFrames(1);
            touch(kEnded, 0, c.to);
            break;
        case ScriptOp::Shot:
            if (!shot_) {
                *error = "cannot save the shot " + c.file + ": this host takes no pictures";
                return false;
            }
            if (!shot_(c.file)) {
                *error = "cannot save the shot " + c.file + " (the log says why)";
                return false;
            }
            break;
        case ScriptOp::Background:
            // Without an application object this does nothing and is not an error.
            if (app) app->applicationDidEnterBackground();
            break;
        case ScriptOp::Foreground:
            if (app) app->applicationWillEnterForeground();
            break;
        case ScriptOp::Cancel:
            Director::instance().cancelAllTouches();
            break;
    }
    return true;
}

}  // namespace engine
