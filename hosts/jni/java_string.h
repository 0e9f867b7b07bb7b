#pragma once

#include <jni.h>

#include <string>

namespace pitcrew::jni {

// Copies a Java string as modified UTF-8; null reads as "". False when the characters could
// not be had (the Java exception is then pending and the caller must return).
inline bool copyJavaString(JNIEnv* env, jstring text, std::string& out) {
    out.clear();
    if (text == nullptr) return true;
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (chars == nullptr) return false;
    out = chars;
    env->ReleaseStringUTFChars(text, chars);
    return true;
}

}  // namespace pitcrew::jni
