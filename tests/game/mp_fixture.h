#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "multiplayer/multiplayer_screen.h"
#include "multiplayer/turn_state.h"
#include "shell_fixture.h"

// A clean world with the multiplayer screen at hand.
class MultiplayerTest : public ShellTest {
  protected:
    using Scores = std::array<std::string, pitcrew::kMatchRounds>;

    // A turn state in screen order: ids "me" and "sam", the given turn holder and scores.
    static pitcrew::TurnState turnState(const std::string& holder, const Scores& own = {},
                                        const Scores& opp = {}) {
        pitcrew::TurnState state(pitcrew::kTurnStateSize);
        state[pitcrew::kTurnOwnId] = "me";
        state[pitcrew::kTurnOpponentId] = "sam";
        state[pitcrew::kTurnHolderId] = holder;
        state[pitcrew::kTurnOwnName] = "Ana";
        state[pitcrew::kTurnOpponentName] = "Speedy Sam";
        for (int n = 1; n <= pitcrew::kMatchRounds; ++n) {
            state[pitcrew::kTurnOwnScoreBefore + n] = own[n - 1];
            state[pitcrew::kTurnOppScoreBefore + n] = opp[n - 1];
        }
        return state;
    }

    QRN_Multiplayer* openScreen() {
        start(QRN_Multiplayer::scene());
        return screen<QRN_Multiplayer>();
    }

    // Any screen but the multiplayer one under tag 1, as the game layer is during a stop.
    void startOtherScreen() {
        auto* scene = engine::Scene::create();
        scene->addChild(engine::Layer::create(), 0, 1);
        start(scene);
    }

    // What the running multiplayer screen reports of itself.
    nlohmann::json shown() const {
        nlohmann::json out;
        if (auto* screen = this->screen<QRN_Multiplayer>()) screen->describeState(out);
        return out["multiplayer"];
    }
    Scores shownOwnScores() const {
        Scores scores;
        const auto rows = shown().at("rows");
        for (int n = 0; n < pitcrew::kMatchRounds; ++n) scores[n] = rows.at(n).at("own");
        return scores;
    }

    // The button of the running screen whose normal picture is `picture`, or null.
    engine::MenuItem* button(const std::string& picture) const {
        return find(screenNode(), picture);
    }
    void press(const std::string& picture) {
        engine::MenuItem* item = button(picture);
        ASSERT_NE(item, nullptr) << picture;
        tap(centreOf(item));
    }

  private:
    static engine::MenuItem* find(engine::Node* node, const std::string& picture) {
        if (!node) return nullptr;
        if (auto* item = dynamic_cast<engine::MenuItemSprite*>(node)) {
            auto* normal = dynamic_cast<engine::Sprite*>(item->getNormalImage());
            if (normal && normal->getPictureName() == picture) return item;
        }
        for (const auto& child : node->getChildren())
            if (auto* found = find(child.get(), picture)) return found;
        return nullptr;
    }
};
