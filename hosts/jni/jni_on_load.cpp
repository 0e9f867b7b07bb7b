// The library's load hook: it only keeps the virtual machine for the calls into Java.
#include <jni.h>

#include "engine/java_bridge.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::java::setJavaVM(vm);
    return JNI_VERSION_1_4;
}
