// The native methods of com.tolbin.pitcrew.GameRenderer: how the Java side sets the game up,
// drives its frames and feeds it touches. All of them run on the thread that renders.
#include <jni.h>

#include <string>

#include "app/app_entry.h"
#include "app/state_report.h"
#include "engine/backend/null_renderer.h"
#include "engine/backend/sdl_resources.h"
#include "engine/engine.h"
#include "java_string.h"

namespace {

// A Java side without a drawing surface of its own still gets frames walked and counted.
engine::NullRenderer& fallbackRenderer() {
    static engine::NullRenderer renderer;
    return renderer;
}

void touches(void (engine::Director::*phase)(const std::vector<engine::TouchPoint>&), jint id,
             jfloat x, jfloat y) {
    (engine::Director::instance().*phase)({engine::TouchPoint{int(id), float(x), float(y)}});
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_tolbin_pitcrew_GameRenderer_nativeSetup(JNIEnv* env, jclass,
                                                                        jstring assetDir,
                                                                        jstring settingsPath) {
    std::string assets, settings;
    if (!pitcrew::jni::copyJavaString(env, assetDir, assets) ||
        !pitcrew::jni::copyJavaString(env, settingsPath, settings))
        return;
    if (!assets.empty()) engine::FileUtils::instance().setAssetRoot(assets);
    engine::Settings::instance().open(
        settings.empty() ? engine::Settings::defaultPath(pitcrew::kAppName) : settings);
}

JNIEXPORT void JNICALL Java_com_tolbin_pitcrew_GameRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                       jint height) {
    // Once: the surface may be made again, and a decoder may be in use by then.
    static const bool hooksInstalled = (engine::installSdlResourceHooks(), true);
    (void)hooksInstalled;
    pitcrew::rendererStarted(width, height);
}

JNIEXPORT void JNICALL Java_com_tolbin_pitcrew_GameRenderer_nativeRender(JNIEnv*, jclass,
                                                                         jfloat dt) {
    auto& director = engine::Director::instance();
    if (!director.getRenderer()) director.setRenderer(&fallbackRenderer());
    // `dt` is the real time since the previous frame; the director turns it into whole steps.
    director.runFrame(dt);
}

JNIEXPORT void JNICALL Java_com_tolbin_pitcrew_GameRenderer_nativeTouchesBegin(JNIEnv*, jclass,
                                                                               jint id, jfloat x,
                                                                               jfloat y) {
    touches(&engine::Director::touchesBegan, id, x, y);
}

JNIEXPORT void JNICALL Java_com_tolbin_pitcrew_GameRenderer_nativeTouchesMove(JNIEnv*, jclass,
                                                                              jint id, jfloat x,
                                                                              jfloat y) {
    touches(&engine::Director::touchesMoved, id, x, y);
}

JNIEXPORT void JNICALL Java_com_tolbin_pitcrew_GameRenderer_nativeTouchesEnd(JNIEnv*, jclass,
                                                                             jint id, jfloat x,
                                                                             jfloat y) {
    touches(&engine::Director::touchesEnded, id, x, y);
}

JNIEXPORT void JNICALL Java_com_tolbin_pitcrew_GameRenderer_nativeOnPause(JNIEnv*, jclass) {
    if (auto* app = engine::Application::getInstance()) app->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_com_tolbin_pitcrew_GameRenderer_nativeOnResume(JNIEnv*, jclass) {
    if (auto* app = engine::Application::getInstance()) app->applicationWillEnterForeground();
}

// The state dump of the headless host, for Java test hosts. Non-ASCII text is escaped, so
// the JSON is plain ASCII and passes as modified UTF-8 unchanged.
JNIEXPORT jstring JNICALL Java_com_tolbin_pitcrew_GameRenderer_nativeDescribeState(JNIEnv* env,
                                                                                   jclass) {
    // A byte that is not UTF-8 would make the dump throw out of a native method.
    const std::string json =
        pitcrew::describeState().dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
    return env->NewStringUTF(json.c_str());
}

}  // extern "C"
