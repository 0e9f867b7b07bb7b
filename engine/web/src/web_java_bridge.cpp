// Java calls in a browser: there is no Java machine, so a "Java class" is a JavaScript object
// the page registers under the class path (Module.javaClasses), and a static call is a call
// of its method with the same string arguments.
#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "engine/java_call.h"

namespace {

// 0: made; 1: the page has no such class or method; 2: the method threw.
// The formatter would split the JavaScript's !== below.
// clang-format off
EM_JS(int, callPageMethod, (const char* classPath, const char* method, const char* argsJson), {
    const classes = Module.javaClasses || {};
    const target = classes[UTF8ToString(classPath)];
    const name = UTF8ToString(method);
    if (!target || typeof target[name] !== 'function') return 1;
    try {
        target[name].apply(target, JSON.parse(UTF8ToString(argsJson)));
    } catch (e) {
        console.error(UTF8ToString(classPath) + '.' + name + ' threw: ' + e);
        return 2;
    }
    return 0;
});
// clang-format on

}  // namespace

namespace engine::java {

CallOutcome callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                 const std::string& /*signature*/,
                                 const std::vector<std::string>& args, std::string* problem) {
    // Replacing bad UTF-8 keeps one odd byte from losing the whole call.
    const std::string json =
        nlohmann::json(args).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    switch (callPageMethod(classPath.c_str(), method.c_str(), json.c_str())) {
        case 0:
            return CallOutcome::kMade;
        case 2:
            if (problem) *problem = "the page's method threw (its console says why)";
            return CallOutcome::kThrew;
        default:
            if (problem) *problem = "the page has no " + classPath + "." + method;
            return CallOutcome::kNotMade;
    }
}

}  // namespace engine::java
