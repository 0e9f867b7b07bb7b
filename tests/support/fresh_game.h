#pragma once

namespace pitcrew::test {

// Every singleton of the engine and of the game back as a fresh process has it (see
// engine::resetEngineState; the game's shared state too). Fixtures call it first and last.
void resetEverySingleton();

}  // namespace pitcrew::test
