// Every stop is a function of its touches: recorded as played, it plays again to the same
// times on any display rate, verifies headless, and its best is kept beside the settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/engine.h"
#include "game_scenario.h"
#include "menus/records_screen.h"
#include "replay/replay_shelf.h"
#include "replay_verifier.h"
#include "state/shared_class.h"

namespace pitcrew::test {
namespace {

// A whole stop played through touches, with a slip on the way (the can let go short of the
// filler, so it flies home), and the results waited for.
Replay recordStop() {
    GameScenario s;
    // The ASSERT_ macros return without a value, so they can't stand in this function, which
    // returns a Replay. A step that fails here is still reported, but the recording carries on.
    s.untilPlayable();
    s.frames(20);
    const engine::Vec2 can = s.grabPoint(s.task(kPitTaskGas));
    // Let go 150 left of and 150 below where it was taken. The slip leaves touches in the
    // recording but no split, which is why the job list checked below has just two "gas" entries.
    s.drag(can, can + engine::Vec2(-150, -150), 12);
    s.playWholeStop();
    // At most 300 more frames. A stop that never finishes then fails the check below instead of
    // hanging the whole suite.
    for (int i = 0; i < 60 * 5 && !s.game().isReplayFinished(); ++i) s.frames(1);
    EXPECT_TRUE(s.game().isReplayFinished());
    EXPECT_NE(lastReplay(), nullptr);
    // EXPECT_NE doesn't leave the function, so a missing recording becomes an empty Replay here
    // rather than a null dereference.
    return lastReplay() ? *lastReplay() : Replay();
}

// anyBuild keeps its default, under which a replay from another build gets the OtherBuild verdict.
VerifyOptions options() {
    VerifyOptions o;
    o.assetDir = PITCREW_TEST_ASSET_DIR;
    return o;
}

// The order has to match Replay::times, since the two are compared as a whole: the total first,
// then the two sides that add up to it, then the job timers.
ReplayTimes timesOf(const QRN_SingleInGame& g) {
    return {g.totalTime, g.firstSideTime, g.secondSideTime, g.lugTime,
            g.jackTime,  g.gasTime,       g.reactionTime};
}

// Playing a stop takes thousands of frames, so it is played once before the suite's first test and
// shared until after its last. A test that needs a changed replay copies it first and edits the
// copy.
class ReplayTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { stop_ = new Replay(recordStop()); }
    static void TearDownTestSuite() {
        delete stop_;
        stop_ = nullptr;
    }
    static const Replay& stop() { return *stop_; }

  private:
    static Replay* stop_;
};
Replay* ReplayTest::stop_ = nullptr;

TEST_F(ReplayTest, AStopIsRecordedWithItsTouchesStepsAndTimes) {
    const Replay& r = stop();
    EXPECT_EQ(r.buildId, replayBuildId());
    EXPECT_EQ(r.gameType, kPitGameNormal);
    EXPECT_GT(r.events.size(), 20u);
    EXPECT_GT(r.times[0], 1.0f);
    // Exact equality is meant, with no slack: the game's total is the sum of these same two side
    // times.
    EXPECT_EQ(r.times[0], r.times[1] + r.times[2]);
    // Steps are stamped in order, and the last touch comes before the end of the stop.
    for (std::size_t i = 1; i < r.events.size(); ++i)
        EXPECT_LE(r.events[i - 1].step, r.events[i].step);
    EXPECT_LE(r.events.back().step, r.steps);
    // Each job's completion is noted for splits, in the order the stop did them.
    std::vector<std::string> jobs;
    for (const ReplaySplit& split : r.splits) jobs.push_back(split.job);
    // The first side starts with the fuel. The second starts with the jack and takes its fuel only
    // after the nuts, so the two halves of the list differ. "side" closes each half.
    EXPECT_EQ(jobs,
              (std::vector<std::string>{"gas", "jack", "wheel", "tire", "nuts", "side", "jack",
                                        "wheel", "tire", "nuts", "gas", "windshield", "side"}));
    for (std::size_t i = 1; i < r.splits.size(); ++i)
        EXPECT_LE(r.splits[i - 1].step, r.splits[i].step);
    EXPECT_LT(writeReplay(r).size(), 8u * 1024);
}

TEST_F(ReplayTest, TheTextFormReadsBackExactly) {
    // Comparing the text written before and after covers what the format holds. The times are
    // compared as well, because a float that lost digits in writing could still print the same way
    // twice.
    const std::string text = writeReplay(stop());
    Replay back;
    std::string error;
    ASSERT_TRUE(parseReplay(text, &back, &error)) << error;
    EXPECT_EQ(writeReplay(back), text);
    EXPECT_EQ(back.times, stop().times);
}

// The same touches at the same steps, whatever the display's rate or its clock's jitter,
// give the same times to the bit.
TEST_F(ReplayTest, PlayedBackAtAnyDisplayRateItGivesTheSameTimesBitForBit) {
    // frameTime gives the length in seconds of the frame with that number.
    struct Rate {
        const char* name;
        std::function<double(int frame)> frameTime;
    };
    // The jittery clock runs from 4 to 40 ms: frame 0 lasts 4 ms, frame 1 lasts 5 ms because 7919
    // % 37 is 1, and frame 36 lasts 40 ms before the pattern repeats. It depends on the frame
    // number alone, so a failure can be repeated.
    const std::vector<Rate> rates = {
        {"30 Hz", [](int) { return 1.0 / 30; }},
        {"60 Hz", [](int) { return 1.0 / 60; }},
        {"120 Hz", [](int) { return 1.0 / 120; }},
        {"144 Hz", [](int) { return 1.0 / 144; }},
        {"jittery", [](int f) { return 0.004 + 0.001 * double((f * 7919) % 37); }},
    };
    for (const Rate& rate : rates) {
        GameWorld world;
        engine::Director& director = engine::Director::instance();
        engine::Scene* scene = QRN_SingleInGame::watchScene(stop());
        // Holds its own reference to the game, so that its times can still be read after the loop
        // whatever has become of the scene by then.
        engine::RefPtr<QRN_SingleInGame> game(
            dynamic_cast<QRN_SingleInGame*>(scene->getChildByTag(QRN_SingleInGame::kLayerTag)));
        ASSERT_TRUE(game) << rate.name;
        director.runWithScene(scene);
        // The limit counts frames, not time: 17280 frames are 120 s at 144 Hz and 576 s at 30 Hz,
        // so the fastest display sets it.
        for (int f = 0; f < 144 * 120 && !game->isReplayFinished(); ++f)
            director.runFrame(rate.frameTime(f));
        ASSERT_TRUE(game->isReplayFinished()) << rate.name;
        EXPECT_EQ(timesOf(*game), stop().times) << rate.name;
        // Steps are counted apart from display frames, so this number has to agree even though
        // each rate took a different number of frames.
        EXPECT_EQ(game->stepsAtEnd, stop().steps) << rate.name;
    }
}

TEST_F(ReplayTest, VerifyingRerunsTheTouchesAndComparesTheTimes) {
    Replay tampered = stop();
    // Only the claimed total changes; the touches stay as played, so the rerun comes to the real
    // time and the verdict is Different.
    tampered.times[0] -= 1.0f;
    Replay otherBuild = stop();
    otherBuild.buildId = "0-000000000000";
    Replay cutShort = stop();
    // The first half of the touches, with the recorded steps and times left as they were. The
    // rerun runs out of touches before the stop is over.
    cutShort.events.resize(cutShort.events.size() / 2);
    using Verdict = VerifyResult::Verdict;
    const struct {
        const char* name;
        std::string text;
        Verdict verdict;
    } cases[] = {
        {"as recorded", writeReplay(stop()), Verdict::Equal},
        {"a faster time claimed", writeReplay(tampered), Verdict::Different},
        {"another build", writeReplay(otherBuild), Verdict::OtherBuild},
        {"touches that never finish", writeReplay(cutShort), Verdict::Unfinished},
        {"not a replay", "hello\n", Verdict::Unreadable},
    };
    for (const auto& c : cases) {
        const VerifyResult result = verifyReplay(c.text, options());
        EXPECT_EQ(int(result.verdict), int(c.verdict)) << c.name << ": " << result.message;
    }
    // The same replay that was turned down above for its build now compares equal, so the build id
    // was the only thing against it.
    VerifyOptions anyBuild = options();
    anyBuild.anyBuild = true;
    EXPECT_TRUE(verifyReplay(writeReplay(otherBuild), anyBuild).equal());
}

TEST_F(ReplayTest, VerifyingAgainAndAgainInOneProcessGivesTheSameAnswer) {
    const std::string text = writeReplay(stop());
    const VerifyResult first = verifyReplay(text, options());
    ASSERT_TRUE(first.equal()) << first.message;
    for (int i = 0; i < 3; ++i) {
        const VerifyResult again = verifyReplay(text, options());
        EXPECT_TRUE(again.equal()) << again.message;
        // Besides the verdict, the state hash and the computed times must repeat. Anything one run
        // left behind in the process for the next would show up here.
        EXPECT_EQ(again.stateHash, first.stateHash);
        EXPECT_EQ(again.computed, first.computed);
    }
}

TEST(ReplayText, ABrokenReplayIsRefusedWithItsLine) {
    const std::string head =
        "pitcrew-replay 1\nbuild 1-x\ngame 0\nmultiplayer 0\nsteps 10\ntimes 1 1 0 0 0 0 0\n";
    const struct {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"empty", "", "line 1"},
        {"another format", "pitcrew-replay 2\n", "format version 2"},
        {"a game type out of range", "pitcrew-replay 1\nbuild b\ngame 9\n", "line 3"},
        {"six times",
         "pitcrew-replay 1\nbuild b\ngame 0\nmultiplayer 0\nsteps 1\ntimes 1 2 3 4 5 6\n",
         "seven times"},
        {"more events than lines", head + "events 2\n0 b0 1 1\nend\n", "line 9"},
        {"a touch without its y", head + "events 1\n0 b0 1\nend\n", "X and Y"},
        {"an unknown kind", head + "events 1\n0 x0 1 1\nend\n", "KIND"},
        {"a negative step", head + "events 1\n-1 b0 1 1\nend\n", "steps since"},
        {"no end", head + "events 1\n0 b0 1 1\n", "no end line"},
        {"a time that is no number",
         "pitcrew-replay 1\nbuild b\ngame 0\nmultiplayer 0\nsteps 1\ntimes 1 2 3 4 5 6 nan\n",
         "seven times"},
    };
    for (const auto& c : cases) {
        Replay r;
        std::string error;
        EXPECT_FALSE(parseReplay(c.text, &r, &error)) << c.name;
        // The expected text is only a fragment of the message, so the wording around it may change
        // freely.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(ReplayTest, TheBestStopsReplayIsKeptAndADamagedOneIsMovedAside) {
    // Has to exist before the path is asked for, so that the replay is kept in this test's world.
    GameWorld world;
    const std::string path = bestReplayPath("stop");
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(keepBestReplay("stop", stop()));
    std::optional<Replay> kept = loadBestReplay("stop");
    ASSERT_TRUE(kept);
    EXPECT_EQ(writeReplay(*kept), writeReplay(stop()));

    // The stream is a temporary, closed at the end of this statement, so the cut-off text is on
    // disk before the next line loads it. It breaks off in the build line, after a good format
    // line.
    std::ofstream(path, std::ios::trunc) << "pitcrew-replay 1\nbuild";
    EXPECT_FALSE(loadBestReplay("stop"));
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
    EXPECT_FALSE(std::filesystem::exists(path));
    // One load, one log line: the damage is told once.
    EXPECT_EQ(
        std::count_if(world.logLines().begin(), world.logLines().end(),
                      [](const std::string& l) { return l.find("damaged") != std::string::npos; }),
        1);
}

TEST_F(ReplayTest, AFinishedStopKeepsItsReplayAsTheBestAndWatchingWritesNothing) {
    GameScenario s;  // its own world: a fresh settings file
    s.untilPlayable();
    s.playWholeStop();
    for (int i = 0; i < 60 * 5 && !s.game().isReplayFinished(); ++i) s.frames(1);
    std::optional<Replay> best = loadBestReplay("stop");
    ASSERT_TRUE(best);
    EXPECT_EQ(best->times[0], s.game().totalTime);

    QRN_SharedClass* shared = QRN_SharedClass::sharedInstance();
    // A copy, not a reference, so that the comparison below can see a change to the table.
    const auto tableBefore = shared->bestTimes;
    const std::string fileBefore = writeReplay(*best);
    engine::Director::instance().replaceScene(QRN_SingleInGame::watchScene(stop()));
    // Lets the scene change take effect. Until then s.game() could still be the stop just played,
    // whose finished flag would end the loop below at once.
    s.frames(1);
    for (int i = 0; i < 60 * 60 && !s.game().isReplayFinished(); ++i) s.frames(1);
    ASSERT_TRUE(s.game().isReplayFinished());
    // The watched stop is the suite's shared one, not the best just kept, so a watched result
    // wrongly stored could show in the table or the file.
    EXPECT_EQ(s.game().totalTime, stop().times[0]);
    EXPECT_EQ(shared->bestTimes, tableBefore);
    EXPECT_EQ(writeReplay(*loadBestReplay("stop")), fileBefore);
}

QRN_RecordsOrvek* recordsOnScreen() {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren())
        if (auto* records = dynamic_cast<QRN_RecordsOrvek*>(child.get())) return records;
    return nullptr;
}

// Null both when the menu is missing and when the menu has no such button, which is the case while
// no best stop is kept.
engine::Node* watchBestButton(const QRN_RecordsOrvek& records) {
    const engine::Node* menu = records.getChildByTag(QRN_RecordsOrvek::kTagDrillMenu);
    return menu ? menu->getChildByTag(QRN_RecordsOrvek::kTagWatchBest) : nullptr;
}

// Strict comparisons, so boxes that only share an edge don't overlap: 0 to 10 beside 10 to 20
// fails at 10 < 10.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// Taps are given in screen coordinates, while a node nested in a menu or panel is positioned
// relative to its parent; hence the world box.
engine::Vec2 centreOf(const engine::Node& node) {
    const engine::Rect box = node.worldBoundingBox();
    return {box.midX(), box.midY()};
}

// Counts visible markers only, each true adding one. A game without a marker node counts as none.
std::size_t markersShown(const QRN_SingleInGame& game) {
    if (!game.fingerMarkers) return 0;
    std::size_t shown = 0;
    for (const auto& marker : game.fingerMarkers->getChildren()) shown += marker->isVisible();
    return shown;
}

TEST_F(ReplayTest, TheRecordsScreenPlaysTheKeptBestStopBackAndLeavesTheRecordsAlone) {
    engine::Director& director = engine::Director::instance();
    {
        // The braces end this world before the scenario below sets up its own.
        GameWorld fresh;  // nothing played yet, so nothing to watch
        director.runWithScene(QRN_RecordsOrvek::scene());
        director.runFrame(GameScenario::kFrame);
        ASSERT_NE(recordsOnScreen(), nullptr);
        EXPECT_EQ(watchBestButton(*recordsOnScreen()), nullptr);
    }
    GameScenario s;  // its own world: a fresh settings file
    s.untilPlayable();
    s.playWholeStop();
    for (int i = 0; i < 60 * 5 && !s.game().isReplayFinished(); ++i) s.frames(1);
    const std::optional<Replay> best = loadBestReplay("stop");
    ASSERT_TRUE(best);
    QRN_SharedClass* shared = QRN_SharedClass::sharedInstance();
    // Fills the remaining slots with slower times, slot 2 being the best plus two seconds, so the
    // kept stop stays first and the panel has all its rows when the button's place is checked.
    for (int slot = 1; slot < QRN_SharedClass::kBestTimeSlots; ++slot)
        shared->bestTimes[slot] = best->times[0] + float(slot);
    shared->saveValuesFromSaveFile();
    const auto tableBefore = shared->bestTimes;
    const std::string fileBefore = writeReplay(*best);
    // Left in the middle of the stop, while its fingers are at work.
    const std::uint32_t leaveStep = best->events[best->events.size() / 2].step;

    // Watched to its results, with a marker wherever a recorded finger is down.
    for (bool leaveEarly : {false, true}) {
        director.replaceScene(QRN_RecordsOrvek::scene());
        s.frames(1);
        QRN_RecordsOrvek* records = recordsOnScreen();
        ASSERT_NE(records, nullptr);
        engine::Node* button = watchBestButton(*records);
        ASSERT_NE(button, nullptr);
        // Placed where nothing else on the screen is drawn, so nothing had to move for it.
        const engine::Rect box = button->worldBoundingBox();
        // Two opposite corners inside the 960 by 640 screen put the whole button inside it.
        EXPECT_TRUE(engine::Rect(0, 0, 960, 640).containsPoint({box.minX(), box.minY()}));
        EXPECT_TRUE(engine::Rect(0, 0, 960, 640).containsPoint({box.maxX(), box.maxY()}));
        for (const auto& child : records->getChildren()) {
            if (child->getTag() == QRN_RecordsOrvek::kTagDrillMenu) {
                for (const auto& item : child->getChildren()) {
                    // The button is itself an item of this menu and would overlap itself.
                    if (item.get() == button) continue;
                    EXPECT_FALSE(overlap(box, item->worldBoundingBox())) << item->getTag();
                }
            } else if (child->getTag() == QRN_RecordsOrvek::kTagPanel) {
                // On the panel, under its rows (a full table here).
                for (const auto& row : child->getChildren())
                    EXPECT_FALSE(overlap(box, row->worldBoundingBox()));
            } else if (child->getContentSize().width < 900) {  // not the background
                EXPECT_FALSE(overlap(box, child->worldBoundingBox())) << child->getTag();
            }
        }
        s.tap(centreOf(*button));
        s.frames(1);
        ASSERT_TRUE(s.game().isWatching());
        std::size_t mostMarkers = 0;
        for (int i = 0; i < 60 * 60 && !s.game().isReplayFinished(); ++i) {
            // Checked before the frame is run, so the watching stops at the first frame boundary
            // at or past the chosen step.
            if (leaveEarly && s.game().stepsRun >= leaveStep) break;
            s.frames(1);
            mostMarkers = std::max(mostMarkers, markersShown(s.game()));
        }
        if (leaveEarly) {
            // Leaving a watched stop early has to lead back to the records screen.
            s.tap(centreOf(*s.game().exitButton));
            s.frames(1);
            EXPECT_NE(recordsOnScreen(), nullptr);
        } else {
            ASSERT_TRUE(s.game().isReplayFinished());
            EXPECT_EQ(s.game().totalTime, best->times[0]);
            EXPECT_EQ(s.game().stepsAtEnd, best->steps);
            // The highest count over the run is kept, because markers come and go with the fingers
            // and none need be showing at the end.
            EXPECT_GE(mostMarkers, 1u);
        }
        EXPECT_EQ(shared->bestTimes, tableBefore);
        EXPECT_EQ(writeReplay(*loadBestReplay("stop")), fileBefore);
    }
}

}  // namespace
}  // namespace pitcrew::test
