/*
 * Ends a multiplayer turn by making the time text once, then using it for both the new screen and
 * the report to the manager.
 */
#include "multiplayer/turn_end.h"

#include <string>

#include "engine/director.h"
#include "engine/texture_cache.h"
#include "multiplayer/app_warp_facade.h"
#include "multiplayer/multiplayer_screen.h"
#include "state/shared_class.h"

namespace pitcrew {

void finishMultiplayerTurn(float totalTime) {
    const std::string text = QRN_SharedClass::convertToTime(totalTime);
    engine::TextureCache::instance().removeUnusedTextures();
    // Set before the scene is created, because the new screen reads it while being built.
    QRN_SharedClass::sharedInstance()->lastMultiplayerTimeText = text;
    engine::Director::instance().replaceScene(QRN_Multiplayer::scene());
    AppWarpFacade::sharedAppWarp()->updateScore("usr", text);
}

}  // namespace pitcrew
