#pragma once

#include <string>

namespace pitcrew {

// Starts a Java virtual machine inside this process for the multiplayer manager, with
// `classesDir` as its class path (the environment variable PITCREW_JAVA_CLASSES, when set,
// is used instead). The machine is handed to the engine's Java bridge and the manager's
// turn-state callback is bound to the game's intake. libjvm.so is looked for under
// $JAVA_HOME, then under /usr/lib/jvm (default-java, then the Java 17 packages).
// Without a Java runtime, or when the manager's class is not found, it writes one
// "multiplayer unavailable: ..." line to the log and returns false; the multiplayer buttons
// then do nothing. Call it once, on the game thread, before the first frame; a second call
// returns the first result. The machine lives until the process ends. `dataDir` is the
// settings file's folder, where the manager keeps its match file.
bool startEmbeddedJava(const std::string& classesDir, const std::string& dataDir);

}  // namespace pitcrew
