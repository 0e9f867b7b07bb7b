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
// Calls a static void method whose parameters are all java.lang.String (the signature says
// so, e.g. "(Ljava/lang/String;Ljava/lang/String;)V"), attaching the calling thread when
// needed. Returns false, doing nothing, when there is no VM or the class or method is
// missing. A Java exception thrown by the call is logged and cleared.
bool callStaticVoidMethod(const std::string& classPath, const std::string& method,
                          const std::string& signature, const std::vector<std::string>& args);

}  // namespace java
}  // namespace engine
