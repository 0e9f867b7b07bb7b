// The native methods of com.tolbin.appwarp.AppWarpManager, found by Java under their exported
// names.
#include "turn_state_jni.h"

// The parameters have to agree with kStartMPGameSignature, which describes the same fifteen
// strings. They are passed on in Java's order; startMPGame does the reordering.
extern "C" JNIEXPORT void JNICALL Java_com_tolbin_appwarp_AppWarpManager_nativeStartMPGame(
    JNIEnv* env, jclass manager, jstring p1, jstring p2, jstring p3, jstring p4, jstring p5,
    jstring p6, jstring p7, jstring p8, jstring p9, jstring p10, jstring p11, jstring p12,
    jstring p13, jstring p14, jstring p15) {
    pitcrew::jni::startMPGame(env, manager, p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12, p13,
                              p14, p15);
}

// A null line reads as empty text; if the characters cannot be copied, nothing is logged.
extern "C" JNIEXPORT void JNICALL Java_com_tolbin_appwarp_AppWarpManager_nativeLog(JNIEnv* env,
                                                                                   jclass manager,
                                                                                   jstring line) {
    pitcrew::jni::logLine(env, manager, line);
}

// Both strings are copied before anything is delivered, so one failed copy drops the whole notice.
extern "C" JNIEXPORT void JNICALL Java_com_tolbin_appwarp_AppWarpManager_nativeMatchNotice(
    JNIEnv* env, jclass manager, jstring kind, jstring detail) {
    pitcrew::jni::matchNotice(env, manager, kind, detail);
}
