/*
 * Runs whole scripts through a ScriptRunner against a live director and checks what reaches the
 * scene. The script text goes in through run(), the runner steps frames and sends touches, and a
 * JournalLayer in the running scene notes each touch call with its place and frame number. A
 * failure comes back as a return code plus a message in errors_. Game commands and the picture
 * callback have to be set on the runner before the script that relies on them.
 */
#include <sstream>

#include "core_support.h"
#include "engine/backend/script_runner.h"

namespace {

using core::JournalLayer;
using Journal = std::vector<std::string>;

class ScriptRunnerTest : public core::RunningSceneTest {
  protected:
    void SetUp() override {
        RunningSceneTest::SetUp();
        // A view twice the design, so a point that skipped the fit would land elsewhere.
        director().setFrameSize(1920, 1280);
        JournalLayer* layer = JournalLayer::create(&journal_, "layer");
        // The layer pushes its entry before it calls the hook, so journal_.back() is the entry of
        // this same touch call. The hook holds this and the layer points at journal_; TearDown
        // resets the engine before the fixture's members go.
        layer->hook = [this](const engine::TouchSet& t) {
            const engine::Vec2 p = t.front()->getLocation();
            journal_.back() += " at " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) +
                               " frame " + std::to_string(director().frameCount());
        };
        scene_->addChild(layer);
    }
    int run(const std::string& script) {
        std::istringstream in(script);
        return runner_.run(in, errors_);
    }
    engine::ScriptRunner runner_;
    std::ostringstream errors_;
    Journal journal_;
};

TEST_F(ScriptRunnerTest, TouchesLandInDesignUnitsBetweenFixedFrames) {
    // SetUp has already run a frame, so the expected numbers are offsets from here.
    const auto start = director().frameCount();
    ASSERT_EQ(run("down 3 100 200\nframes 2\nmove 3 110 210\nup 3 110 210\n"
                  "tap 50 60 # a comment\ndrag 0 0 30 30 3\nwait 0.5\n"),
              0)
        << errors_.str();
    const auto f = [start](int n) { return " frame " + std::to_string(start + n); };
    // The tap is held for one frame, 2 to 3. The drag moves 30 / 3 = 10 units a step, with a frame
    // before each move and one after the last, so it begins at 3 and ends at 7.
    EXPECT_EQ(journal_,
              (Journal{"layer began 3 at 100,200" + f(0), "layer moved 3 at 110,210" + f(2),
                       "layer ended 3 at 110,210" + f(2), "layer began 0 at 50,60" + f(2),
                       "layer ended 0 at 50,60" + f(3), "layer began 0 at 0,0" + f(3),
                       "layer moved 0 at 10,10" + f(4), "layer moved 0 at 20,20" + f(5),
                       "layer moved 0 at 30,30" + f(6), "layer ended 0 at 30,30" + f(7)}));
    // The first 7 are 2 from "frames 2", 1 from the tap and 4 from the drag; the wait adds 0.5 s
    // at 60 frames a second.
    EXPECT_EQ(director().frameCount(), start + 7 + 30);
}

TEST_F(ScriptRunnerTest, TheGamesOwnCommandsRunFromTheirWordAndTheRestOfTheLine) {
    std::vector<std::string> heard;
    // An empty result means success; any other text is the error, reported with the script's line
    // number.
    EXPECT_TRUE(runner_.addCommand("say", [&heard](const std::string& rest) {
        heard.push_back(rest);
        return rest == "no" ? std::string("expected yes") : std::string();
    }));
    // The engine's own words stay the engine's.
    EXPECT_FALSE(runner_.addCommand("tap", [](const std::string&) { return std::string(); }));
    // The error on the third line ends the run, so "never" is not heard.
    EXPECT_EQ(run("say [\"a\", \"#1\"]\nsay\nsay no\nsay never\n"), engine::kBadScriptLine);
    EXPECT_EQ(heard, (std::vector<std::string>{"[\"a\", \"#1\"]", "", "no"}));
    EXPECT_EQ(errors_.str(), "script:3: expected yes\n");
}

TEST_F(ScriptRunnerTest, BadLinesStopTheScriptAndSayWhy) {
    // A registered word joins the end of the list in the unknown command message.
    runner_.addCommand("state", [](const std::string&) { return std::string(); });
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"frames 1\nfly 1 2\nframes 1\n",
         "script:2: unknown command \"fly\"; expected one of frames, wait, down, move, up, tap, "
         "drag, shot, background, foreground, cancel, state\n"},
        {"shot here.png\n",
         "script:1: cannot save the shot here.png: this host takes no pictures\n"},
        {"\n# nothing\ntap 1\n", "script:3: expected \"tap X Y\", got 1 value(s)\n"},
    };
    for (const auto& c : cases) {
        // The stream gathers messages across runs, so it is emptied before each one.
        errors_.str("");
        EXPECT_EQ(run(c.script), engine::kBadScriptLine) << c.script;
        EXPECT_EQ(errors_.str(), c.error);
    }
    // With no callback set, a shot fails with "takes no pictures"; a callback that returns false
    // gives the other message.
    runner_.setShot([](const std::string& path) { return path == "good.png"; });
    errors_.str("");
    EXPECT_EQ(run("shot good.png\nshot bad.png\n"), engine::kBadScriptLine);
    EXPECT_EQ(errors_.str(), "script:2: cannot save the shot bad.png (the log says why)\n");
}

}  // namespace
