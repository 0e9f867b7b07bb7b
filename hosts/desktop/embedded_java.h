#pragma once

#include <string>
#include <vector>

namespace pitcrew {

// Starts a Java virtual machine inside this process for the multiplayer manager, with
// `classesDir` as its class path (the environment variable PITCREW_JAVA_CLASSES, when set,
// is used instead). The machine is handed to the engine's Java bridge and the manager's
// turn-state callback is bound to the game's intake. libjvm.so is looked for under
// $JAVA_HOME, then under /usr/lib/jvm (default-java, then the Java 17 packages).
// The call returns at once and only keeps the start: the machine starts when multiplayer
// first calls into Java (most headless runs never do), or on a thread of its own once
// beginEmbeddedJavaInBackground() is called (a window calls it when its first frame is on
// screen, so that loading the machine competes with nothing on the way there); calls made
// meanwhile wait for it. Without a Java runtime, or when the manager's class is not found,
// the start writes one "multiplayer unavailable: ..." line to the log; the multiplayer
// buttons then do nothing. Call it once, before the first frame, and
// engine::java::waitForStart() before exiting. The machine lives until the process ends.
// `dataDir` is the settings file's folder, where the manager keeps its match file.
// `properties` ("name=value") become the machine's system properties (the match service's
// address, an invite code to join).
void startEmbeddedJava(const std::string& classesDir, const std::string& dataDir,
                       const std::vector<std::string>& properties = {});
// Starts the kept machine now, in the background; nothing when it has started already.
void beginEmbeddedJavaInBackground();

}  // namespace pitcrew
