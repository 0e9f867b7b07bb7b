#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Calls into a Java virtual machine without exposing the Java native interface to callers.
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
// What became of a call.
enum class CallOutcome {
    kMade,     // the method ran and returned
    kNotMade,  // no VM, or the class or method is missing: nothing ran
    kThrew,    // the method ran and threw (the exception is cleared)
};

// Calls a static void method whose parameters are all java.lang.String (the signature says
// so, e.g. "(Ljava/lang/String;Ljava/lang/String;)V"), attaching the calling thread when
// needed. Logs nothing: when the call is not made or throws, `problem` (if given) says what
// happened in a few words, for the caller's one log line.
CallOutcome callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                 const std::string& signature, const std::vector<std::string>& args,
                                 std::string* problem = nullptr);

}  // namespace java
}  // namespace engine
