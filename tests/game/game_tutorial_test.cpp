// How to Play: the gate that keeps the player on the card's job, and the guided first side.
#include <gtest/gtest.h>

#include "app/loading_scene.h"
#include "engine/engine.h"
#include "game/car.h"
#include "game_scenario.h"
#include "state/shared_class.h"

namespace pitcrew::test {
namespace {

TEST(GameTutorial, WhileTheGasCardIsUpTheJackIgnoresTouchesButTheAirgunSwitches) {
    GameScenario s(true);
    ASSERT_NO_FATAL_FAILURE(s.untilPlayable());
    QRN_SingleInGame& g = s.game();
    ASSERT_EQ(g.tutorialCard->getPictureName(), "imgTutorial_Gas.png");
    // The step holds the task type the card lets the player work; with gas here, both the jack and
    // the nuts must stay untouched below.
    ASSERT_EQ(g.tutorialStep, kPitTaskGas);

    QRN_PitTask* jack = s.task(kPitTaskJack);
    const engine::Vec2 home = jack->getPosition();
    s.drag(s.grabPoint(jack), s.grabPoint(jack) + engine::Vec2(0, -60), 6);
    EXPECT_EQ(jack->getPosition(), home);
    EXPECT_EQ(jack->taskState, kTaskStateIdle);
    EXPECT_FALSE(jack->bSelected || g.bJackInProgress || g.bObjectTouched);
    // Without the gate, the 60 units of downward travel would have lifted the car by about 2.73.
    EXPECT_EQ(s.car().getLiftValueOfCar(), 0);

    const engine::Rect tighten = g.tightenButton->boundingBox();
    // Tighten is chosen because with the wheel still on it is the wrong tool: an ungated nut would
    // turn red and raise wrongToolCount to 1, so the nut tap below really tests the gate.
    s.tap(engine::Vec2(tighten.midX(), tighten.midY()));
    EXPECT_TRUE(g.bTightenMode);
    s.tap(s.nut(0)->getPosition());  // nuts are gated too: no wrong-tool mark
    EXPECT_EQ(s.nut(0)->taskState, kTaskStateIdle);
    EXPECT_EQ(g.wrongToolCount, 0);
}

TEST(GameTutorial, GuidedFirstSideWalksTheCardsInOrder) {
    GameScenario s(true);
    QRN_SingleInGame& g = s.game();
    EXPECT_EQ(g.tutorialCard->getPictureName(), "imgTutorial_Start.png");
    ASSERT_NO_FATAL_FAILURE(s.untilPlayable());
    // Picture and step are checked together because the step alone is not enough: the Loosen and
    // Tighten cards share kPitTaskLugNut.
    auto expectCard = [&](const char* card, int step) {
        EXPECT_EQ(g.tutorialCard->getPictureName(), card);
        EXPECT_EQ(g.tutorialStep, step);
    };
    expectCard("imgTutorial_Gas.png", kPitTaskGas);
    ASSERT_NO_FATAL_FAILURE(s.fillGas());
    expectCard("imgTutorial_Loosen.png", kPitTaskLugNut);
    // Four of the five nuts must leave the card as it is; the fifth moves it on.
    for (int i = 0; i < 4; ++i) s.tap(s.nut(i)->getPosition());
    expectCard("imgTutorial_Loosen.png", kPitTaskLugNut);
    s.tap(s.nut(4)->getPosition());
    expectCard("imgTutorial_Jack.png", kPitTaskJack);
    ASSERT_NO_FATAL_FAILURE(s.pumpJackToTop());
    expectCard("imgTutorial_NewTire.png", kPitTaskNewTire);
    // The nuts were already off, so the jack reaching the top is what released the wheel.
    EXPECT_TRUE(g.bWheelOff);
    ASSERT_NO_FATAL_FAILURE(s.fitNewTire());
    expectCard("imgTutorial_Tighten.png", kPitTaskLugNut);
    ASSERT_NO_FATAL_FAILURE(s.setAirgun(true));
    s.workAllNuts();
    expectCard("imgTutorial_Windshield.png", kPitTaskWiper);
    // The tutorial offers the windshield on the first side, while a normal stop keeps it for the
    // end of the second.
    EXPECT_TRUE(g.windshieldLayer->isVisible());
    EXPECT_EQ(s.task(kPitTaskWiper)->getPictureName(), "imgWiper.png");
    ASSERT_NO_FATAL_FAILURE(s.wipeWindshield());
    expectCard("imgTutorial_DropJack.png", kPitTaskDropJack);
    ASSERT_NO_FATAL_FAILURE(s.pressDropJack());
    expectCard("imgTutorial_OtherSide.png", kPitTaskAny);

    // Taps while the car drops and flips leave the card; the first one after takes it away.
    s.tap(engine::Vec2(480, 400));
    EXPECT_TRUE(g.tutorialCard->isVisible());
    ASSERT_NO_FATAL_FAILURE(s.waitForFlip());
    s.tap(engine::Vec2(480, 400));
    EXPECT_FALSE(g.tutorialCard->isVisible());
    // Only the card on screen is kept.
    EXPECT_EQ(engine::TextureCache::instance().textureForKey("imgTutorial_OtherSide.png"), nullptr);
}

TEST(GameTutorial, AfterTheStopTheLastCardLeadsToANormalGame) {
    // Only a tap on the card's button stops the car's sounds first.
    for (bool onButton : {true, false}) {
        SCOPED_TRACE(onButton ? "on the button" : "elsewhere");
        GameScenario s(true);
        ASSERT_NO_FATAL_FAILURE(s.playGuidedFirstSide());
        QRN_SingleInGame& g = s.game();
        s.tap(engine::Vec2(480, 400));  // takes the "other side" card away
        ASSERT_NO_FATAL_FAILURE(s.playSecondSideUntilWindshield());
        ASSERT_NO_FATAL_FAILURE(s.pressDropJack());
        // 210 frames are 3.5 s at 60 a second: the 0.75 s drop and the 2.25 s drive-out, with half
        // a second to spare.
        s.frames(60 * 3 + 30);

        EXPECT_TRUE(g.bTutorialDone);
        EXPECT_TRUE(g.tutorialCard->isVisible());
        EXPECT_EQ(g.tutorialCard->getPictureName(), "imgTutorialDone.png");
        EXPECT_FALSE(QRN_SharedClass::sharedInstance()->isTutorial);
        EXPECT_TRUE(g.exitButton->isVisible());  // no results overlay in the tutorial
        // Gives the tap some music to stop; with none playing, currentMusic() would be empty in
        // both rounds and the check below could not tell them apart.
        s.world().audio().playBackgroundMusic("Loop-Car-Sitting.mp3", true);

        const engine::Vec2 button(354, 259);
        // The two offsets lie on either side of the button's edge: (414, 199) still counts as on
        // it, (424, 189) does not. The finger is not lifted, since the start of the touch alone
        // must bring up the loading screen, in both rounds.
        s.down(0, onButton ? button + engine::Vec2(60, -60) : button + engine::Vec2(70, -70));
        EXPECT_EQ(QRN_SharedClass::sharedInstance()->nextScene, kNextSceneNormalGame);
        EXPECT_EQ(s.world().audio().currentMusic().empty(), onButton);
        const auto& screens = engine::Director::instance().getRunningScene()->getChildren();
        EXPECT_NE(dynamic_cast<QRN_Loading*>(screens.front().get()), nullptr);
    }
}

}  // namespace
}  // namespace pitcrew::test
