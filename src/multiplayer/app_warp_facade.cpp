#include "multiplayer/app_warp_facade.h"

#include <vector>

#include "engine/java_bridge.h"
#include "engine/log.h"

namespace {

const char* const kManagerClass = "com/tolbin/appwarp/AppWarpManager";

void callManager(const char* method, const char* signature, const std::vector<std::string>& args) {
    bool made = engine::java::callStaticVoidMethod(kManagerClass, method, signature, args);
    std::string shown = method;
    for (const auto& arg : args) shown += " " + arg;
    if (made) {
        engine::log("java call: %s", shown.c_str());
    } else {
        engine::log("java call: %s (not made: no Java runtime or no such method)", shown.c_str());
    }
}

}  // namespace

void AppWarpWrapper::openAppWarp() {
    callManager("openAppWarp", "()V", {});
}

void AppWarpWrapper::openFb() {
    callManager("openFacebook", "()V", {});
}

void AppWarpWrapper::updateScore(const std::string& user, const std::string& score) {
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
