// The results of a whole stop say whether its total is a new best, or how far off it is,
// in a line of its own that moves none of the seven times.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "game_scenario.h"
#include "results/best_comparison.h"
#include "results/results_display.h"
#include "state/shared_class.h"

namespace pitcrew::test {
namespace {

const QRN_ResultsDisplay* resultsOf(const QRN_SingleInGame& g) {
    for (const auto& child : g.getChildren())
        if (auto* r = dynamic_cast<const QRN_ResultsDisplay*>(child.get())) return r;
    return nullptr;
}

TEST(ResultsBest, ANewBestSaysSoAndASlowerStopShowsItsGap) {
    constexpr float E = QRN_SharedClass::kEmptySlot;
    struct Case {
        float storedBest;  // E: a fresh install
        bool newBest;
    };
    for (const Case c : {Case{E, true}, Case{1.5f, false}, Case{1000.0f, true}}) {
        SCOPED_TRACE(c.storedBest);
        GameScenario s;
        QRN_SharedClass* shared = QRN_SharedClass::sharedInstance();
        shared->bestTimes[0] = c.storedBest;
        ASSERT_NO_FATAL_FAILURE(s.playWholeStop());
        s.frames(60 * 3 + 30);
        const QRN_ResultsDisplay* results = resultsOf(s.game());
        ASSERT_NE(results, nullptr);
        const engine::LabelBMFont* line = results->bestComparisonLabel();
        ASSERT_NE(line, nullptr);
        const float total = s.game().totalTime;
        EXPECT_EQ(line->getString(),
                  c.newBest ? std::string("NEW BEST") : bestComparisonText(total, c.storedBest));
        // The seven times keep their places.
        EXPECT_EQ(results->timeLabel(0)->getPosition(), engine::Vec2(530, 500));
        EXPECT_EQ(results->timeLabel(6)->getPosition(), engine::Vec2(530, 180));
        EXPECT_EQ(shared->bestTimes[0], c.newBest ? total : c.storedBest);
    }
}

}  // namespace
}  // namespace pitcrew::test
