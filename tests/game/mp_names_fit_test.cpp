// Names and scores from the service are drawn whole when they fit, in any script the font
// has, and otherwise cut to their column with an ellipsis; a line break never makes a second
// line that would run into the next row.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "mp_fixture.h"

namespace {

class MultiplayerNames : public MultiplayerTest {};
// The name labels' tags in the rounds layer.
constexpr int kOwnNameTag = 40, kOppNameTag = 50;

TEST_F(MultiplayerNames, EachStaysOnOneLineInsideItsColumn) {
    QRN_Multiplayer* mp = openScreen();
    ASSERT_NE(mp, nullptr);
    pitcrew::TurnState state = turnState("sam");
    state[pitcrew::kTurnOwnName] = "Zo\xC3\xAB \xC5\x81ukasz";  // fits: shown as it is
    state[pitcrew::kTurnOpponentName] =
        "\xD0\x90\xD0\xBB\xD0\xB5\xD0\xBA\xD1\x81\xD0\xB0\xD0\xBD\xD0\xB4\xD1\x80\xD0\xB0 "
        "Wolfeschlegelsteinhausenbergerdorff";
    state[pitcrew::kTurnOwnScoreBefore + 1] = "line\nbreak";
    mp->onGameBack(state);
    runFrames(1);

    engine::Node* rounds = nullptr;
    for (const auto& child : mp->getChildren())
        if (child->getChildByTag(kOwnNameTag)) rounds = child.get();
    ASSERT_NE(rounds, nullptr);
    auto* ownName = dynamic_cast<engine::LabelBMFont*>(rounds->getChildByTag(kOwnNameTag));
    auto* oppName = dynamic_cast<engine::LabelBMFont*>(rounds->getChildByTag(kOppNameTag));
    ASSERT_TRUE(ownName && oppName);

    const float row = 50;  // the rows' spacing
    for (const auto& child : rounds->getChildren()) {
        auto* label = dynamic_cast<engine::LabelBMFont*>(child.get());
        if (!label || child->getTag() == QRN_Multiplayer::kTurnLineTag) continue;
        SCOPED_TRACE(label->getString());
        const engine::Rect box = label->boundingBox();
        EXPECT_LE(box.size.width, 300.0f);
        EXPECT_LT(box.size.height, row) << "more than one line";
        // Clear of the round captions in the middle column.
        if (box.midX() < 480)
            EXPECT_LT(box.maxX(), 420.0f);
        else
            EXPECT_GT(box.minX(), 540.0f);
    }
    // The turn line names the opponent too: one line under the last round, in its width.
    const engine::Rect turnLine =
        rounds->getChildByTag(QRN_Multiplayer::kTurnLineTag)->boundingBox();
    EXPECT_LE(turnLine.size.width, 560.0f);
    EXPECT_LT(turnLine.maxY(), 220.0f - row / 2 + 4);
    EXPECT_GT(turnLine.minY(), 140.0f);
    EXPECT_EQ(ownName->shownString(), "Zo\xC3\xAB \xC5\x81ukasz");
    const std::string& cut = oppName->shownString();
    EXPECT_EQ(cut.rfind("\xE2\x80\xA6"), cut.size() - 3) << cut;  // ends in an ellipsis
    EXPECT_EQ(oppName->getString(), state[pitcrew::kTurnOpponentName]);
}

}  // namespace
