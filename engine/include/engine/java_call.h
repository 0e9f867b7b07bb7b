#pragma once

#include <string>
#include <vector>

namespace engine {
namespace java {

// What became of a call.
enum class CallOutcome {
    kMade,     // the method ran and returned
    kNotMade,  // no Java side, or the class or method is missing: nothing ran
    kThrew,    // the method ran and threw (the exception is cleared)
};

// Calls a static void method of the platform's Java side whose parameters are all
// java.lang.String (the signature says so, e.g. "(Ljava/lang/String;Ljava/lang/String;)V").
// Logs nothing: when the call is not made or throws, `problem` (if given) says what happened
// in a few words, for the caller's one log line.
//
// Defined by the backend that reaches the Java side on this platform, and a program links
// exactly one: engine_jni calls into a Java machine (attaching the calling thread when
// needed; see java_bridge.h), engine_web calls the method of the same name on the JavaScript
// object the page registers under the class path (Module.javaClasses).
CallOutcome callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                 const std::string& signature, const std::vector<std::string>& args,
                                 std::string* problem = nullptr);

}  // namespace java
}  // namespace engine
