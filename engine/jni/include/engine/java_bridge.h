#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/java_call.h"

namespace engine {

// Calls into a Java virtual machine without exposing the Java native interface to callers:
// the machine itself here, the calls (callStaticVoidMethod) in java_call.h.
namespace java {

// Stores the virtual machine (a JavaVM*). Called by the library's load hook.
void setJavaVM(void* vm);
// Runs `start` on a thread of its own and stores the machine it returns (null: none). Until
// it has returned, getJavaVM(), isAvailable() and every call wait for it, so a call made
// while the machine starts is made once it is up, never dropped. One start per process.
void startInBackground(std::function<void*()> start);
// Keeps `start` for the first call that needs the machine, which runs it on its own thread
// (and others wait for it). For a process that may never need Java at all, or not before
// its first frame.
void startWhenFirstNeeded(std::function<void*()> start);
// Runs a start kept by startWhenFirstNeeded() on a thread of its own now, as
// startInBackground() would; nothing when no start is kept (none was, or a call ran it).
void beginKeptStartInBackground();
// Waits for a start in progress to finish (before the process exits). Returns at once when
// none was begun.
void waitForStart();
void* getJavaVM();
bool isAvailable();
}  // namespace java
}  // namespace engine
