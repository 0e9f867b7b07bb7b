// The results of a whole stop say whether its total is a new best, or how far off it is,
// in a line of its own that moves none of the seven times.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/engine.h"
#include "game_scenario.h"
#include "results/best_comparison.h"
#include "results/results_display.h"
#include "scene_shot.h"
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

// The second side's wall sign (orange, top right) stays whole under the overlay: every pixel
// of it and its rim is the same with the overlay shown and hidden.
TEST(ResultsBest, TheOverlayCoversNoneOfThePitWallSign) {
    GameScenario s;
    ASSERT_NO_FATAL_FAILURE(s.playWholeStop());
    s.frames(60 * 3 + 30);
    auto* results = const_cast<QRN_ResultsDisplay*>(resultsOf(s.game()));
    ASSERT_NE(results, nullptr);
    SceneShot shown;
    results->setVisible(false);
    SceneShot hidden;
    ASSERT_TRUE(shown.ok() && hidden.ok());

    float left = 960, right = 0, bottom = 640, top = 0;
    for (float y = 400; y < 640; ++y) {
        for (float x = 700; x < 960; ++x) {
            const auto c = hidden.at({x, y});
            if (c[0] > 220 && c[1] > 90 && c[1] < 150 && c[2] < 60) {  // the sign's orange
                left = std::min(left, x), right = std::max(right, x);
                bottom = std::min(bottom, y), top = std::max(top, y);
            }
        }
    }
    ASSERT_LT(left, right) << "no sign found";
    constexpr float kRim = 5;
    int covered = 0;
    for (float y = bottom - kRim; y <= top + kRim; ++y)
        for (float x = left - kRim; x <= right + kRim; ++x)
            if (shown.at({x, y}) != hidden.at({x, y})) ++covered;
    EXPECT_EQ(covered, 0) << "pixels of the sign under the overlay";
}

}  // namespace
}  // namespace pitcrew::test
