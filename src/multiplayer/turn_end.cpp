#include "multiplayer/turn_end.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "engine/texture_cache.h"
#include "multiplayer/app_warp_facade.h"
#include "multiplayer/multiplayer_screen.h"
#include "replay/replay_shelf.h"
#include "state/shared_class.h"

namespace pitcrew {

std::string roundReplayPath() {
    const std::string& settings = engine::Settings::instance().path();
    if (settings.empty()) return "";
    return (std::filesystem::path(settings).parent_path() / kRoundReplayName).string();
}

namespace {

// The round's replay goes where the multiplayer manager sends it from, before the score is
// reported; a round without one leaves no older round's file to be sent in its place.
void keepRoundReplay() {
    const std::string path = roundReplayPath();
    if (path.empty()) return;
    const Replay* replay = lastReplay();
    std::string error;
    if (replay && writeReplayFile(path, *replay, &error)) return;
    if (replay) engine::log("replay: the round's replay is not kept: %s", error.c_str());
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace

void finishMultiplayerTurn(float totalTime) {
    const std::string text = QRN_SharedClass::convertToTime(totalTime);
    engine::TextureCache::instance().removeUnusedTextures();
    QRN_SharedClass::sharedInstance()->lastMultiplayerTimeText = text;
    keepRoundReplay();
    engine::Director::instance().replaceScene(QRN_Multiplayer::scene());
    AppWarpFacade::sharedAppWarp()->updateScore("usr", text);
}

}  // namespace pitcrew
