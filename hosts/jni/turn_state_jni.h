#pragma once

// The Java manager's turn-state callback, shared by the library export and the desktop host
// (which binds it with RegisterNatives, having no export of its own).

#include <jni.h>

#include <array>
#include <string>

#include "engine/log.h"
#include "java_string.h"
#include "multiplayer/app_warp_facade.h"
#include "multiplayer/match_notice.h"
#include "multiplayer/turn_state_intake.h"

namespace pitcrew::jni {

// Copies the fifteen strings at once (they belong to the calling Java frame), code unit for
// code unit, and hands them, reordered, to the intake, which compares the ids as they came,
// makes UTF-8 text of every entry and carries them over to the game thread.
inline void JNICALL startMPGame(JNIEnv* env, jclass, jstring p1, jstring p2, jstring p3, jstring p4,
                                jstring p5, jstring p6, jstring p7, jstring p8, jstring p9,
                                jstring p10, jstring p11, jstring p12, jstring p13, jstring p14,
                                jstring p15) {
    const std::array<jstring, kTurnStateSize> javaStrings = {p1, p2,  p3,  p4,  p5,  p6,  p7, p8,
                                                             p9, p10, p11, p12, p13, p14, p15};
    std::array<std::string, kTurnStateSize> parameters;
    for (std::size_t i = 0; i < kTurnStateSize; ++i)
        if (!copyJavaStringExactly(env, javaStrings[i], parameters[i])) return;
    deliverTurnState(turnStateFromJavaOrder(parameters));
}

// The manager's log lines go to the game's log, one line each (control characters escaped).
inline void JNICALL logLine(JNIEnv* env, jclass, jstring line) {
    std::string text;
    if (copyJavaString(env, line, text)) engine::log("%s", forLog(text).c_str());
}

// What the manager says about the match beside its turn states (see match_notice.h).
inline void JNICALL matchNotice(JNIEnv* env, jclass, jstring kind, jstring detail) {
    std::string kindText, detailText;
    if (copyJavaString(env, kind, kindText) && copyJavaString(env, detail, detailText))
        deliverMatchNotice(kindText, detailText);
}

inline constexpr const char* kManagerClass = kManagerClassPath;
inline constexpr const char* kStartMPGameName = "nativeStartMPGame";
inline constexpr const char* kStartMPGameSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
    "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
    "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
    "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
inline constexpr const char* kLogName = "nativeLog";
inline constexpr const char* kLogSignature = "(Ljava/lang/String;)V";
inline constexpr const char* kNoticeName = "nativeMatchNotice";
inline constexpr const char* kNoticeSignature = "(Ljava/lang/String;Ljava/lang/String;)V";

}  // namespace pitcrew::jni
