#pragma once

#include "app/screen_tag.h"
#include "app/state_reporter.h"
#include "engine/layer.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "multiplayer/turn_state.h"

namespace engine {
class LabelBMFont;
class Menu;
}  // namespace engine

// The screen of a five-round match: first the choice of an opponent (friends or a random
// player), then both names, the scores of every round and, on the local player's turn, Pit
// Now. Built at the end of a turn (the shared multiplayer flag set) it shows the stored match
// with the turn's time in the first round not yet played.
class QRN_Multiplayer : public engine::Layer, public StateReporter {
  public:
    // The screen's tag in its scene; the game layer sits under the same tag in its own.
    static constexpr int kScreenTag = pitcrew::kScreenTag;
    // Tags inside roundsLayer: the own score of round n is kOwnScoreTagBefore + n, the
    // opponent's kOppScoreTagBefore + n.
    static constexpr int kOwnNameTag = 40;
    static constexpr int kOpponentNameTag = 50;
    static constexpr int kOwnScoreTagBefore = 9;
    static constexpr int kOppScoreTagBefore = 14;
    static constexpr int kTurnLineTag = 60;

    // A scene holding a new screen under z-order 0 and tag 1, where turn states look for it.
    static engine::Scene* scene();
    static QRN_Multiplayer* create();
    bool init() override;

    // Shows and stores a turn state; shows Pit Now when the local player may play.
    void onGameBack(const pitcrew::TurnState& turnState);
    // The same, with whose turn it is decided by the caller: the intake compares the ids as
    // the service sent them, before they are made into text that can be shown.
    void onGameBack(const pitcrew::TurnState& turnState, pitcrew::TurnHolder holder);
    // The manager's latest word on the match (looking for an opponent, the invite code, the
    // connection lost), on a line of its own at the top; "" hides it.
    void showNotice(const std::string& text);
    // The turn line again, for the match last stored (the manager has named its winner).
    void showStoredTurnLine();

    void actionFbFriends(engine::Ref* sender);
    void actionRandPlayer(engine::Ref* sender);
    void actionPitNow(engine::Ref* sender);
    void actionGoToMenu(engine::Ref* sender);

    void describeState(nlohmann::json& out) const override;

  private:
    QRN_Multiplayer() = default;
    void initUI();
    void addBackground();
    void addMainMenuButton();
    void addRounds();
    void showStoredMatch();
    void addSelectionMenu();
    void addPitNowMenu();
    void addNoticeLine();
    void setRoundScores(int round, const std::string& own, const std::string& opponent);
    void showTurnLine(const std::array<std::string, pitcrew::kMatchRounds>& own,
                      const std::array<std::string, pitcrew::kMatchRounds>& opp,
                      pitcrew::TurnHolder holder, const std::string& opponentName);
    std::string labelText(int tag) const;

    engine::Size winSize;
    engine::RefPtr<engine::Layer> roundsLayer;
    engine::LabelBMFont* ownNameLabel = nullptr;
    engine::LabelBMFont* opponentNameLabel = nullptr;
    engine::LabelBMFont* turnLineLabel = nullptr;  // whose turn, waiting, the match's result
    engine::LabelBMFont* noticeLabel = nullptr;
    pitcrew::TurnHolder lastHolder = pitcrew::TurnHolder::kNobody;
    engine::Menu* selectionMenu = nullptr;
    engine::Menu* pitNowMenu = nullptr;
};
