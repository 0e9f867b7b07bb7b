// The Java-interface helper in a browser: there is no Java machine, so a "Java class" is a
// JavaScript object the page registers under the class path (Module.javaClasses), and a
// static call is a call of its method with the same string arguments.
#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "engine/java_bridge.h"
#include "engine/log.h"

namespace {

// 1 when the page has the class and the method and the call was made, 0 when not.
EM_JS(int, callPageMethod, (const char* classPath, const char* method, const char* argsJson), {
    const classes = Module.javaClasses || {};
    const target = classes[UTF8ToString(classPath)];
    const name = UTF8ToString(method);
    if (!target || typeof target[name] !== 'function') return 0;
    try {
        target[name].apply(target, JSON.parse(UTF8ToString(argsJson)));
    } catch (e) {
        console.error('Pit Crew: ' + UTF8ToString(classPath) + '.' + name + ' failed: ' + e);
    }
    return 1;
});

EM_JS(int, pageHasClasses, (), { return Module.javaClasses ? 1 : 0; });

}  // namespace

namespace engine::java {

void setJavaVM(void*) {}

void* getJavaVM() {
    return nullptr;
}

bool isAvailable() {
    return pageHasClasses() != 0;
}

bool callStaticVoidMethod(const std::string& classPath, const std::string& method,
                          const std::string& /*signature*/, const std::vector<std::string>& args) {
    // Replacing bad UTF-8 keeps one odd byte from losing the whole call.
    const std::string json =
        nlohmann::json(args).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return callPageMethod(classPath.c_str(), method.c_str(), json.c_str()) != 0;
}

}  // namespace engine::java
