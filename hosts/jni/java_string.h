#pragma once

#include <jni.h>

#include <string>

#include "java_text.h"

namespace pitcrew::jni {

// Copies a Java string, converted by `convert` (utf8FromUtf16 or exactFromUtf16); null reads
// as "". False when the characters could not be had (the Java exception is then pending and
// the caller must return).
template <typename Convert>
bool copyJavaStringAs(JNIEnv* env, jstring text, std::string& out, Convert convert) {
    out.clear();
    if (text == nullptr) return true;
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (units == nullptr) return false;
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is a UTF-16 code unit");
    out = convert(reinterpret_cast<const char16_t*>(units), std::size_t(length));
    env->ReleaseStringChars(text, units);
    return true;
}

// As UTF-8 text.
inline bool copyJavaString(JNIEnv* env, jstring text, std::string& out) {
    return copyJavaStringAs(env, text, out, utf8FromUtf16);
}

// Code unit for code unit (see exactFromUtf16).
inline bool copyJavaStringExactly(JNIEnv* env, jstring text, std::string& out) {
    return copyJavaStringAs(env, text, out, exactFromUtf16);
}

}  // namespace pitcrew::jni
