/*
 * Resets the engine's state first, then the game's shared state in QRN_SharedClass.
 */
#include "fresh_game.h"

#include "engine/backend/fresh_state.h"
#include "state/shared_class.h"

namespace pitcrew::test {

void resetEverySingleton() {
    engine::resetEngineState();
    QRN_SharedClass::sharedInstance()->resetForTests();
}

}  // namespace pitcrew::test
