#include "engine/log.h"
#include "game/hud.h"
#include "game/single_in_game.h"
#include "state/shared_class.h"

namespace {
const char* const kTutorialDoneCard = "imgTutorialDone.png";
}  // namespace

void QRN_SingleInGame::displayResults() {
    engine::log("Display results");
    lugGunSprite->setVisible(false);
    loosenButton->setVisible(false);
    tightenButton->setVisible(false);
    hud->setGaugeVisible(false);

    if (!bTutorial) return displaySummary();
    showTutorialCard(kTutorialDoneCard);
    if (tutorialCard) tutorialCard->setVisible(true);
    QRN_SharedClass* shared = QRN_SharedClass::sharedInstance();
    shared->isTutorial = false;
    bTutorialDone = true;
    shared->saveValuesFromSaveFile();
}

// TO BE COMPLETED (results overlay, multiplayer hand-over): for now a single-player stop
// only closes the scene to touches and records its time.
void QRN_SingleInGame::displaySummary() {
    setTouchEnabled(false);
    exitButton->setVisible(false);
    QRN_SharedClass::sharedInstance()->addNewTimeToRecord(totalTime);
}
