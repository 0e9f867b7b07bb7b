#pragma once

#include <string>
#include <vector>

namespace engine {

// Calls into a Java virtual machine without exposing the Java native interface to callers.
namespace java {

// Stores the virtual machine (a JavaVM*). Called by the library's load hook.
void setJavaVM(void* vm);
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
