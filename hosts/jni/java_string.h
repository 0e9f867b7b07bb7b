#pragma once

#include <jni.h>

#include <string>

#include "java_text.h"

namespace pitcrew::jni {

// Copies a Java string as UTF-8 text; null reads as "". False when the characters could not
// be had (the Java exception is then pending and the caller must return).
inline bool copyJavaString(JNIEnv* env, jstring text, std::string& out) {
    out.clear();
    if (text == nullptr) return true;
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (units == nullptr) return false;
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is a UTF-16 code unit");
    out = utf8FromUtf16(reinterpret_cast<const char16_t*>(units), std::size_t(length));
    env->ReleaseStringChars(text, units);
    return true;
}

}  // namespace pitcrew::jni
