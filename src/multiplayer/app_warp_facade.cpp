#include "multiplayer/app_warp_facade.h"

#include <vector>

#include "engine/java_call.h"
#include "engine/log.h"
#include "multiplayer/turn_state.h"

namespace {

const char* const kManagerClass = pitcrew::kManagerClassPath;

// One log line per call, saying what became of it.
void callManager(const char* method, const char* signature, const std::vector<std::string>& args) {
    std::string problem;
    const engine::java::CallOutcome outcome =
        engine::java::callStaticVoidMethod(kManagerClass, method, signature, args, &problem);
    // The arguments and the Java side's message are outside text: escaped, so neither can
    // break the line or forge another.
    std::string shown = method;
    for (const auto& arg : args) shown += " " + pitcrew::forLog(arg);
    problem = pitcrew::forLog(problem);
    switch (outcome) {
        case engine::java::CallOutcome::kMade:
            engine::log("java call: %s", shown.c_str());
            break;
        case engine::java::CallOutcome::kNotMade:
            engine::log("java call: %s (not made: %s)", shown.c_str(), problem.c_str());
            break;
        case engine::java::CallOutcome::kThrew:
            engine::log("java call: %s (made, and it threw %s)", shown.c_str(), problem.c_str());
            break;
    }
}

}  // namespace

void AppWarpWrapper::openAppWarp() {
    // "()V" means no arguments and no return value; it has to match the Java method exactly.
    callManager("openAppWarp", "()V", {});
}

void AppWarpWrapper::openFb() {
    callManager("openFacebook", "()V", {});
}

void AppWarpWrapper::updateScore(const std::string& user, const std::string& score) {
    // The signature declares two Java strings, so the list must hold exactly two texts, user
    // first.
    callManager("updateScore", "(Ljava/lang/String;Ljava/lang/String;)V", {user, score});
}

AppWarpFacade* AppWarpFacade::sharedAppWarp() {
    // Never destroyed, so a call from a late callback can never find it gone.
    static AppWarpFacade* const facade = new AppWarpFacade();
    return facade;
}

void AppWarpFacade::openAppWarp() {
    AppWarpWrapper::openAppWarp();
}

void AppWarpFacade::openFb() {
    AppWarpWrapper::openFb();
}

void AppWarpFacade::updateScore(const std::string& user, const std::string& score) {
    AppWarpWrapper::updateScore(user, score);
}
