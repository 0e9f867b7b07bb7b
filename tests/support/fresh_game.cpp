/*
 * Resets the engine, the game's shared state and the match notices, so one test leaves nothing to
 * the next.
 */
#include "fresh_game.h"

#include "engine/backend/fresh_state.h"
#include "multiplayer/match_notice.h"
#include "state/shared_class.h"

namespace pitcrew::test {

void resetEverySingleton() {
    engine::resetEngineState();
    QRN_SharedClass::sharedInstance()->resetForTests();
    pitcrew::clearMatchNotices();
}

}  // namespace pitcrew::test
