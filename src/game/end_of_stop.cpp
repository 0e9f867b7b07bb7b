#include "engine/log.h"
#include "game/car.h"
#include "game/hud.h"
#include "game/single_in_game.h"
#include "multiplayer/turn_end.h"
#include "replay/replay_shelf.h"
#include "results/results_display.h"
#include "state/shared_class.h"

namespace {
const char* const kTutorialDoneCard = "imgTutorialDone.png";
}  // namespace

void QRN_SingleInGame::displayResults() {
    engine::log("Display results");
    finishReplay();
    lugGunSprite->setVisible(false);
    loosenButton->setVisible(false);
    tightenButton->setVisible(false);
    hud->setGaugeVisible(false);
    fuelHint->setVisible(false);

    if (!bTutorial) return displaySummary();
    showTutorialCard(kTutorialDoneCard);
    if (tutorialCard) tutorialCard->setVisible(true);
    QRN_SharedClass* shared = QRN_SharedClass::sharedInstance();
    shared->isTutorial = false;
    bTutorialDone = true;
    shared->saveValuesFromSaveFile();
}

// Records or hands over the time: a multiplayer turn goes back to the match screen and the
// multiplayer manager; a single-player stop enters the best times and shows the results.
void QRN_SingleInGame::displaySummary() {
    if (isDrill()) return displayDrillResults();
    QRN_SharedClass* shared = QRN_SharedClass::sharedInstance();
    if (shared->isMultiplayer) {
        unscheduleAllCallbacks();  // the clock and the fuel flow stop for good
        stopAllActions();
        setTouchEnabled(false);
        car->stopSFX();
        pitcrew::finishMultiplayerTurn(totalTime);
        return;
    }
    setTouchEnabled(false);
    exitButton->setVisible(false);
    const float previousBest = shared->bestTimes[0];
    // A watched replay is not a new stop: the records stay as they are.
    if (!isWatching()) {
        shared->addNewTimeToRecord(totalTime);
        if (totalTime <= previousBest && pitcrew::lastReplay())
            pitcrew::keepBestReplay(pitcrew::bestReplayKind(gameType), *pitcrew::lastReplay());
    }

    QRN_ResultsDisplay* results = QRN_ResultsDisplay::create();
    if (!results) return;
    results->initUIForSPMode();
    const float times[QRN_ResultsDisplay::kTimeCount] = {
        totalTime, firstSideTime, secondSideTime, lugTime, jackTime, gasTime, reactionTime};
    // The texts are set before the overlay is shown, so its placeholder is never seen.
    results->updateLabelStrings(times);
    results->showBestComparison(totalTime, previousBest);
    addChild(results);
}
