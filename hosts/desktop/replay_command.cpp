/*
 * Splits the line into a verb and a path, then either writes the last replay to a file or loads
 * one and makes it the director's scene.
 */
#include "replay_command.h"

#include <sstream>

#include "engine/director.h"
#include "game/single_in_game.h"
#include "replay/replay_shelf.h"

namespace desktop {

std::string runReplayCommand(const std::string& rest) {
    std::istringstream words(rest);
    std::string verb, path, extra;
    words >> verb >> path;
    // The read of `extra` succeeds only when a third word exists, so a path with spaces is
    // refused.
    if ((verb != "save" && verb != "watch") || path.empty() || (words >> extra))
        return "expected \"replay save FILE\" or \"replay watch FILE\"";
    std::string error;
    if (verb == "save") {
        const pitcrew::Replay* replay = pitcrew::lastReplay();
        if (!replay) return "no stop has ended yet, so there is no replay to save";
        if (!pitcrew::writeReplayFile(path, *replay, &error)) return error;
        return {};
    }
    pitcrew::Replay replay;
    // Read before the scene is replaced, so a bad file leaves the current scene running.
    if (!pitcrew::readReplayFile(path, &replay, &error)) return error;
    engine::Director::instance().replaceScene(QRN_SingleInGame::watchScene(replay));
    return {};
}

}  // namespace desktop
