#include "embedded_java.h"

#include "engine/log.h"

#if __has_include(<jni.h>)

#include <dlfcn.h>
#include <jni.h>

#include <cstdlib>
#include <vector>

#include "engine/java_bridge.h"
#include "turn_state_jni.h"

namespace pitcrew {
namespace {

using CreateJavaVM = jint (*)(JavaVM**, void**, void*);

std::vector<std::string> libjvmCandidates() {
    std::vector<std::string> paths;
    const char* home = std::getenv("JAVA_HOME");
    if (home && *home) paths.push_back(std::string(home) + "/lib/server/libjvm.so");
    paths.push_back("/usr/lib/jvm/default-java/lib/server/libjvm.so");
    paths.push_back("/usr/lib/jvm/java-17-openjdk-amd64/lib/server/libjvm.so");
    paths.push_back("/usr/lib/jvm/java-17-openjdk-arm64/lib/server/libjvm.so");
    return paths;
}

// The invocation entry of the first libjvm.so that loads, or null with `tried` listing where
// it looked.
CreateJavaVM findCreateJavaVM(std::string& tried) {
    for (const auto& path : libjvmCandidates()) {
        tried += (tried.empty() ? "" : ", ") + path;
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (!library) continue;
        if (auto* entry = reinterpret_cast<CreateJavaVM>(dlsym(library, "JNI_CreateJavaVM")))
            return entry;
        dlclose(library);
    }
    return nullptr;
}

// The executable exports no JNI names, so the callback is bound by hand.
bool bindTurnStateCallback(JNIEnv* env, const std::string& classPath) {
    jclass manager = env->FindClass(jni::kManagerClass);
    if (!manager) {
        env->ExceptionClear();
        engine::log("multiplayer unavailable: %s not found on the class path %s",
                    jni::kManagerClass, classPath.c_str());
        return false;
    }
    JNINativeMethod method = {const_cast<char*>(jni::kStartMPGameName),
                              const_cast<char*>(jni::kStartMPGameSignature),
                              reinterpret_cast<void*>(&jni::startMPGame)};
    const bool bound = env->RegisterNatives(manager, &method, 1) == JNI_OK;
    if (!bound) {
        env->ExceptionClear();
        engine::log("multiplayer unavailable: %s.%s could not be bound", jni::kManagerClass,
                    jni::kStartMPGameName);
    }
    // Its log lines go to the game's log; without this binding they go to standard error.
    JNINativeMethod logMethod = {const_cast<char*>(jni::kLogName),
                                 const_cast<char*>(jni::kLogSignature),
                                 reinterpret_cast<void*>(&jni::logLine)};
    if (bound && env->RegisterNatives(manager, &logMethod, 1) != JNI_OK) env->ExceptionClear();
    // A manager that says nothing beside its turn states (one without the method) still plays.
    JNINativeMethod noticeMethod = {const_cast<char*>(jni::kNoticeName),
                                    const_cast<char*>(jni::kNoticeSignature),
                                    reinterpret_cast<void*>(&jni::matchNotice)};
    if (bound && env->RegisterNatives(manager, &noticeMethod, 1) != JNI_OK) env->ExceptionClear();
    env->DeleteLocalRef(manager);
    return bound;
}

// The started machine, with the turn-state callback bound; null (and a log line) when none.
JavaVM* start(const std::string& classesDir, const std::string& dataDir,
              const std::vector<std::string>& properties) {
    const char* override = std::getenv("PITCREW_JAVA_CLASSES");
    const std::string classPath = override && *override ? override : classesDir;
    std::string tried;
    CreateJavaVM createJavaVM = findCreateJavaVM(tried);
    if (!createJavaVM) {
        engine::log("multiplayer unavailable: no Java runtime (tried %s; set JAVA_HOME)",
                    tried.c_str());
        return nullptr;
    }
    std::string classPathOption = "-Djava.class.path=" + classPath;
    // The match file lives beside the settings file.
    std::string dataDirOption = "-Dpitcrew.dataDir=" + dataDir;
    std::vector<std::string> propertyOptions;
    for (const std::string& property : properties) propertyOptions.push_back("-D" + property);
    std::vector<JavaVMOption> options = {
        {const_cast<char*>(classPathOption.c_str()), nullptr},
        {const_cast<char*>(dataDirOption.c_str()), nullptr},
        // Interrupts and terminal signals stay the host's, which shuts down on them.
        {const_cast<char*>("-Xrs"), nullptr},
        // Nothing of the machine's own in /tmp: no attach socket (.java_pid<PID>), no
        // performance-data file (hsperfdata), which a killed game would leave behind.
        {const_cast<char*>("-XX:+DisableAttachMechanism"), nullptr},
        {const_cast<char*>("-XX:-UsePerfData"), nullptr},
    };
    for (const std::string& option : propertyOptions)
        options.push_back({const_cast<char*>(option.c_str()), nullptr});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = jint(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const jint result = createJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (result != JNI_OK) {
        engine::log("multiplayer unavailable: no Java runtime (it did not start, error %d)",
                    int(result));
        return nullptr;
    }
    // Bound before the bridge hands the machine out, so no turn state can find it unbound.
    if (!bindTurnStateCallback(env, classPath)) return nullptr;
    return vm;
}

}  // namespace

void startEmbeddedJava(const std::string& classesDir, const std::string& dataDir,
                       const std::vector<std::string>& properties) {
    // The machine takes longer to start than the whole first frame; the first call into
    // Java waits for it. A process can hold only one machine, and only ever create one.
    engine::java::startWhenFirstNeeded([classesDir, dataDir, properties]() -> void* {
        return start(classesDir, dataDir, properties);
    });
}

void beginEmbeddedJavaInBackground() {
    engine::java::beginKeptStartInBackground();
}

}  // namespace pitcrew

#else  // built without the Java native interface headers

namespace pitcrew {

void startEmbeddedJava(const std::string&, const std::string&, const std::vector<std::string>&) {
    static const bool logged = [] {
        engine::log("multiplayer unavailable: no Java runtime (built without jni.h)");
        return true;
    }();
    (void)logged;
}

void beginEmbeddedJavaInBackground() {}

}  // namespace pitcrew

#endif
