/*
 * Opens the records and about screens and checks what they show, how they leave and what they
 * release. Stored times go into the settings before a screen starts, because it builds its rows
 * from them; the tests then read the labels, the state report or the drawn pixels. Leaving goes
 * through the menu button, or through a drill button by way of the loading screen. The last test
 * counts live texture bytes to see that closed screens hold nothing back.
 */
#include <algorithm>
#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/loading_scene.h"
#include "game/single_in_game.h"
#include "layout/vq_scene_mgr.h"
#include "menus/about_screen.h"
#include "menus/main_menu.h"
#include "menus/records_screen.h"
#include "scene_shot.h"
#include "shell_fixture.h"
#include "state/shared_class.h"

namespace {

constexpr float E = QRN_SharedClass::kEmptySlot;

class Records : public ShellTest {
  protected:
    void store(const std::vector<float>& times) {
        engine::Settings& settings = engine::Settings::instance();
        // Without the flag the stored slots are ignored on loading and the screen would show no
        // times.
        settings.setBool("bHasSavedRecords", true);
        for (std::size_t i = 0; i < times.size(); ++i) {
            settings.setFloat("bestTime" + std::to_string(i), times[i]);
        }
    }
    engine::Node* panel() const { return screenNode()->getChildByTag(QRN_RecordsOrvek::kTagPanel); }
    // Picks out the text labels directly under the panel, in child order, which the tests rely on
    // being best time first.
    std::vector<engine::LabelBMFont*> rows() const {
        std::vector<engine::LabelBMFont*> labels;
        for (const auto& child : panel()->getChildren()) {
            if (auto* label = dynamic_cast<engine::LabelBMFont*>(child.get()))
                labels.push_back(label);
        }
        return labels;
    }
};

TEST_F(Records, AFreshInstallSaysThereIsNoTimeYet) {
    start(QRN_RecordsOrvek::scene());
    ASSERT_NE(panel(), nullptr);
    // Out of 255, so the panel is about 78 percent opaque and the background shows through
    // faintly.
    EXPECT_EQ(panel()->getOpacity(), 199);
    const std::vector<engine::LabelBMFont*> labels = rows();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->getString(), "NO TIME YET");
    EXPECT_TRUE(labels[0]->isVisible());
    nlohmann::json state;
    screen<QRN_RecordsOrvek>()->describeState(state);
    // The message is a label on the panel like any row, so it is counted above, but the state
    // report must not pass it off as a time.
    EXPECT_TRUE(state["recordRows"].empty()) << "no time is listed";
}

// Measured on the drawn screen: each row's letters against the panel right beside the row.
TEST_F(Records, TheTimesStandOutFromThePanelByAtLeastFourAndAHalfToOne) {
    // All seven slots are filled, so that contrast is measured at every height of the panel, where
    // the picture behind it may differ.
    store({11.111f, 22.222f, 33.333f, 44.444f, 55.555f, 66.666f, 77.777f});
    start(QRN_RecordsOrvek::scene());
    const std::vector<engine::LabelBMFont*> labels = rows();
    ASSERT_EQ(labels.size(), 7u);
    pitcrew::test::SceneShot shot;
    ASSERT_TRUE(shot.ok());
    const engine::Rect panelBox = panel()->boundingBox();
    for (const engine::LabelBMFont* row : labels) {
        SCOPED_TRACE(row->getString());
        const engine::Rect box = row->worldBoundingBox();
        // The letters' own colour: the brightest quarter of the pixels that are not panel.
        std::vector<std::array<int, 3>> letters, panelNear;
        for (float y = box.minY() + 2; y < box.maxY() - 2; y += 1) {
            for (float x = box.minX(); x < box.maxX(); x += 1) {
                const auto c = shot.at({x, y});
                // Keeps pixels clearly redder than blue. The row colour is 255, 160, 150, a
                // difference of 105, while a grey pixel has none and is left out.
                if (c[0] > c[2] + 40) letters.push_back(c);
            }
            // The sample strip starts 8 units right of the row and ends 60 units past it, or 8
            // short of the panel's edge, whichever comes first, so neither letters nor border get
            // in.
            for (float x = box.maxX() + 8; x < std::min(box.maxX() + 60, panelBox.maxX() - 8);
                 x += 1)
                panelNear.push_back(shot.at({x, y}));
        }
        // Both lists must hold something, since an element is picked from each after sorting.
        ASSERT_FALSE(letters.empty());
        ASSERT_FALSE(panelNear.empty());
        auto byLuminance = [](const auto& a, const auto& b) {
            return pitcrew::test::relativeLuminance(a) < pitcrew::test::relativeLuminance(b);
        };
        std::sort(letters.begin(), letters.end(), byLuminance);
        std::sort(panelNear.begin(), panelNear.end(), byLuminance);
        // With 200 letter pixels this takes number 150 in order of brightness, which passes over
        // the dim, blended edges without relying on the single brightest pixel.
        const auto letter = letters[letters.size() * 3 / 4];
        // The lightest panel pixel is the hardest background for light letters, so the ratio is
        // the worst one for this row.
        const auto lightestPanel = panelNear.back();
        const double ratio = pitcrew::test::contrastRatio(letter, lightestPanel);
        RecordProperty("contrast", std::to_string(ratio));
        EXPECT_GE(ratio, 4.5) << "letters " << letter[0] << "," << letter[1] << "," << letter[2]
                              << " on " << lightestPanel[0] << "," << lightestPanel[1] << ","
                              << lightestPanel[2];
    }
}

TEST_F(Records, RowsStepDownFromEightyPercentOfThePanelBestFirst) {
    struct RowsCase {
        std::vector<float> stored;
        std::vector<std::string> texts;
    };
    // Empty slots give no row, so the first case has a single line. In the second, the slower time
    // is stored first and still comes out last: 75.5 seconds reads as 1:15.500.
    const RowsCase cases[] = {
        {{12.345f, E, E, E, E, E, E}, {"  12.345"}},
        {{75.5f, 12.345f, E, E, E, E, E}, {"  12.345", "1:15.500"}},  // loaded in order
        {{1, 2, 3, 4, 5, 6, 299.25f},  // the longest a stop can take is 300 seconds
         {"  01.000", "  02.000", "  03.000", "  04.000", "  05.000", "  06.000", "4:59.250"}},
    };
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(c.texts.size());
        engine::Settings::instance().clearInMemory();
        store(c.stored);
        start(QRN_RecordsOrvek::scene());

        const std::vector<engine::LabelBMFont*> labels = rows();
        ASSERT_EQ(labels.size(), c.texts.size());
        const engine::Size box = panel()->boundingBox().size;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            engine::LabelBMFont* row = labels[i];
            EXPECT_EQ(row->getString(), c.texts[i]);
            EXPECT_EQ(row->getColor(), engine::Color3B(255, 160, 150));
            EXPECT_EQ(row->getScale(), 0.8f);
            EXPECT_EQ(row->getAnchorPoint(), engine::Vec2(0, 0));
            // The bounding box includes the 0.8 scale, so the row spacing follows the height as
            // drawn.
            const float height = row->boundingBox().size.height;
            EXPECT_GT(height, 0);
            EXPECT_FLOAT_EQ(row->getPositionX(), 0.25f * box.width);
            // Row positions are relative to the panel. With a panel 400 high and rows 20 high, the
            // rows stand at 320, 302 and 284: each step is nine tenths of a row, so the boxes
            // overlap slightly.
            EXPECT_FLOAT_EQ(row->getPositionY(), 0.8f * box.height - float(i) * 0.9f * height);
        }
        nlohmann::json state;
        screen<QRN_RecordsOrvek>()->describeState(state);
        EXPECT_EQ(state["recordRows"].get<std::vector<std::string>>(), c.texts);
    }
}

TEST_F(Records, OnlyTheMenuButtonLeavesAndItEmptiesTheTextureCacheFirst) {
    start(QRN_RecordsOrvek::scene());
    for (int other : {0, 4, 8}) {
        // Plain pictures, handed straight to the redirector as if they had been pressed. The
        // reference keeps each one alive during the call.
        engine::RefPtr<engine::Node> picture = screenNode()->getChildByTag(other);
        screen<QRN_RecordsOrvek>()->redirector(picture);
        EXPECT_TRUE(logged("record redirector : " + std::to_string(other)));
    }
    // A scene change would take effect in this frame, so the records screen still being there
    // means that none was asked for.
    runFrames(1);
    ASSERT_NE(screen<QRN_RecordsOrvek>(), nullptr);

    // Kept just to compare addresses later; the texture may be gone once the screen has closed, so
    // it must not be used through this pointer.
    engine::Texture* before = engine::TextureCache::instance().textureForKey("imStock2.png");
    ASSERT_NE(before, nullptr);
    menuItem(QRN_RecordsOrvek::kTagMainMenu)->activate();
    runFrames(1);
    ASSERT_NE(screen<QRN_MainMenuOrvek>(), nullptr);
    // The menu's background was loaded again, not found in the cache.
    EXPECT_NE(engine::TextureCache::instance().textureForKey("imStock2.png"), before);
}

TEST_F(Records, TheDrillsStandBesideTheTableWithTheirOwnBestAndStartThroughLoading) {
    engine::Settings& settings = engine::Settings::instance();
    // The drills keep their times under keys of their own, apart from the main table. Gas gets two
    // and the others none.
    settings.setFloat("drillGasBest0", 5.25f);
    settings.setFloat("drillGasBest1", 6.5f);
    store({12.345f, E, E, E, E, E, E});
    start(QRN_RecordsOrvek::scene());
    auto* records = screen<QRN_RecordsOrvek>();
    ASSERT_NE(records, nullptr);
    // One list per drill, in the order jack, gas, tire, so the empty outer lists show that the gas
    // times do not spill over.
    const std::vector<std::vector<std::string>> expected = {{}, {"  05.250", "  06.500"}, {}};
    EXPECT_EQ(records->drillRowTexts(), expected);
    EXPECT_EQ(records->rowTexts(), std::vector<std::string>{"  12.345"});

    engine::Node* menu = records->getChildByTag(QRN_RecordsOrvek::kTagDrillMenu);
    ASSERT_NE(menu, nullptr);
    // World coordinates, because the drill buttons and the panel have different parents and their
    // local boxes could not be compared.
    const engine::Rect table = panel()->worldBoundingBox();
    for (int tag : {QRN_RecordsOrvek::kTagDrillJack, QRN_RecordsOrvek::kTagDrillGas,
                    QRN_RecordsOrvek::kTagDrillTire}) {
        auto* item = dynamic_cast<engine::MenuItem*>(menu->getChildByTag(tag));
        ASSERT_NE(item, nullptr) << tag;
        // Beside the table, on the screen: clear of the panel and of the footer.
        const engine::Rect box = item->worldBoundingBox();
        EXPECT_LT(box.maxX(), table.minX()) << tag;
        EXPECT_GT(box.minY(), 46) << tag;
    }

    auto* gas =
        dynamic_cast<engine::MenuItem*>(menu->getChildByTag(QRN_RecordsOrvek::kTagDrillGas));
    tap(centreOf(gas));
    // The next scene is set by the tap itself; the loading screen appears one frame later.
    EXPECT_EQ(QRN_SharedClass::sharedInstance()->nextScene, kNextSceneDrillGas);
    runFrames(1);
    EXPECT_NE(screen<QRN_Loading>(), nullptr);
    // Long enough for the loading screen to hand over to the game. If it were still up, the lookup
    // below would give null and stop the test.
    runSeconds(2.6);
    auto* game = dynamic_cast<QRN_SingleInGame*>(
        engine::Director::instance().getRunningScene()->getChildByTag(QRN_SingleInGame::kLayerTag));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->gameType, kPitGameSkillGas);
    // A drill goes through the same loading screen as the tutorial, so it has to be shown that
    // neither of the other modes was switched on.
    EXPECT_FALSE(QRN_SharedClass::sharedInstance()->isTutorial);
    EXPECT_FALSE(QRN_SharedClass::sharedInstance()->isMultiplayer);
}

class About : public ShellTest {};

TEST_F(About, CreditsOnAFaintPanelWithOneWayBack) {
    start(QRN_AboutOrvek::scene());
    engine::Node* about = screenNode();
    ASSERT_NE(about, nullptr);
    ASSERT_NE(about->getChildByTag(QRN_AboutOrvek::kTagPanel), nullptr);
    EXPECT_EQ(about->getChildByTag(QRN_AboutOrvek::kTagPanel)->getOpacity(), 199);
    for (int picture : {0, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13}) {
        EXPECT_NE(dynamic_cast<engine::Sprite*>(about->getChildByTag(picture)), nullptr) << picture;
    }
    ASSERT_NE(menuItem(QRN_AboutOrvek::kTagMainMenu), nullptr);
    // The menu node holds nothing but the button checked above, so there is no second way out.
    EXPECT_EQ(about->getChildByTag(VQEngine::VQSceneMgr::kMenuTag)->getChildren().size(), 1u);

    // Back to the menu without the loading screen: next scene is untouched.
    QRN_SharedClass::sharedInstance()->nextScene = kNextSceneTutorial;
    tap(centreOf(menuItem(QRN_AboutOrvek::kTagMainMenu)));
    runFrames(1);
    EXPECT_TRUE(logged("about redirector : 4"));
    EXPECT_NE(screen<QRN_MainMenuOrvek>(), nullptr);
    EXPECT_EQ(QRN_SharedClass::sharedInstance()->nextScene, kNextSceneTutorial);
}

// Each screen lets its sprite sheet go when it closes: after a visit to either, the main menu
// holds exactly what it held the first time.
TEST_F(About, TheMenuHoldsNoPageOfAScreenVisitedBefore) {
    struct Visit {
        const char* screen;
        // Makes the scene when the visit begins, so that no screen holds textures while the first
        // figure is taken.
        std::function<engine::Scene*()> open;
        int backTag;
    };
    const Visit visits[] = {
        {"about", [] { return QRN_AboutOrvek::scene(); }, QRN_AboutOrvek::kTagMainMenu},
        {"records", [] { return QRN_RecordsOrvek::scene(); }, QRN_RecordsOrvek::kTagMainMenu},
    };
    start(QRN_MainMenuOrvek::scene());
    runFrames(1);
    // Taken after a frame with the main menu up; both visits are measured against this one figure,
    // so anything left by the first would show after the second as well.
    const std::size_t atFirstSight = engine::Texture::liveBytes();
    ASSERT_GT(atFirstSight, 0u);
    for (const Visit& visit : visits) {
        SCOPED_TRACE(visit.screen);
        engine::Director::instance().replaceScene(visit.open());
        // Two frames let the new scene come up and the old one go before anything is measured.
        runFrames(2);
        ASSERT_NE(menuItem(visit.backTag), nullptr);
        // The visited screen must add bytes of its own, or the equality at the end would prove
        // nothing.
        EXPECT_GT(engine::Texture::liveBytes(), atFirstSight);
        tap(centreOf(menuItem(visit.backTag)));
        runFrames(2);
        ASSERT_NE(screen<QRN_MainMenuOrvek>(), nullptr);
        // Objects waiting in the pool can still hold textures, so it is emptied before the final
        // count.
        engine::AutoreleasePool::instance().drain();
        EXPECT_EQ(engine::Texture::liveBytes(), atFirstSight);
    }
}

}  // namespace
