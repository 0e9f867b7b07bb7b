#include "app/loading_scene.h"
#include "engine/director.h"
#include "engine/texture_cache.h"
#include "game/car.h"
#include "game/single_in_game.h"
#include "game/stop_pictures.h"
#include "state/shared_class.h"

namespace {
// On the final card, the button that starts a real stop at once.
const engine::Vec2 kPlayNowCentre(354, 259);
constexpr float kPlayNowRadius = 90;
}  // namespace

void QRN_SingleInGame::showTutorialCard(const std::string& image) {
    if (!tutorialCard) return;
    engine::TextureCache& cache = engine::TextureCache::instance();
    if (engine::Texture* texture = cache.addImage(image)) {
        const engine::Size size = texture->contentSize();
        tutorialCard->setTexture(texture, engine::Rect(0, 0, size.width, size.height));
        tutorialCard->setPictureName(image);
    }
    // Only the card on screen stays in memory, and only through the card itself.
    cache.removeUnusedTextures();
    cache.removeTextureForKey(image);
    pitcrew::preloadTutorialCardsAfter(image);
}

void QRN_SingleInGame::checkTutorial(const engine::Vec2& point, bool ended) {
    if (!tutorialCard) return;
    // The final card promises a normal game, and a tap on it always leads there: also when
    // the time ran out during the guided side or before the second side's wheel was off.
    if (bTutorialDone) {
        if (tutorialCard->isVisible() && !ended) leaveTutorialForNormalGame(point);
        return;
    }
    if (tutorialStep != kPitTaskAny) return;
    if (!bWheelOff && tutorialCard->isVisible()) {
        // The first tap on the second side takes the "other side" card away; taps while
        // the car drops and flips still find the wheel off and leave it.
        tutorialCard->setVisible(false);
    }
}

void QRN_SingleInGame::leaveTutorialForNormalGame(const engine::Vec2& point) {
    QRN_SharedClass* shared = QRN_SharedClass::sharedInstance();
    if (shared->isDistanceBetweenPoint(point, kPlayNowCentre, kPlayNowRadius)) {
        unscheduleAllCallbacks();
        setTouchEnabled(false);
        car->stopSFX();
    } else {
        shared->isTutorial = false;
        setTouchEnabled(false);
        unscheduleAllCallbacks();
    }
    shared->nextScene = kNextSceneNormalGame;
    engine::Director::instance().replaceScene(QRN_Loading::scene());
}
