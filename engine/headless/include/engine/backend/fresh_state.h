#pragma once

namespace engine {

// Puts every engine singleton back as a fresh process has it, for programs that run one game
// after another in one process (tests, the monkey, benchmarks): the director reset (no
// scene, schedule, action, touch, renderer or view), the texture, sprite-frame and bitmap-font
// caches emptied, the settings store forgotten in memory (its file untouched), and the
// default audio and analytics. The log and trace sinks and the address opener are left to
// whoever installed them.
void resetEngineState();

}  // namespace engine
