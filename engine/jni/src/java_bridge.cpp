#include "engine/java_bridge.h"

#include <jni.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace engine {
namespace java {

namespace {

std::atomic<JavaVM*> g_vm{nullptr};

// A machine being started on another thread: readers of g_vm wait until it is done.
struct PendingStart {
    std::mutex mutex;
    std::condition_variable done;
    bool running = false;
    std::thread thread;
    std::function<void*()> deferred;  // a start for the first caller to run
};

PendingStart& pending() {
    // Never destroyed: a call at exit may still ask whether a start is running.
    static PendingStart* p = new PendingStart;
    return *p;
}

JavaVM* currentVM() {
    PendingStart& p = pending();
    std::unique_lock<std::mutex> lock(p.mutex);
    if (p.deferred) {
        // The first caller starts the machine itself; others that come meanwhile wait.
        std::function<void*()> start = std::move(p.deferred);
        p.deferred = nullptr;
        p.running = true;
        lock.unlock();
        JavaVM* vm = static_cast<JavaVM*>(start());
        lock.lock();
        g_vm = vm;
        p.running = false;
        p.done.notify_all();
        return vm;
    }
    p.done.wait(lock, [&p] { return !p.running; });
    return g_vm.load();
}

constexpr const char* kStringParameter = "Ljava/lang/String;";

// A thread we attached is detached when it ends, so the VM can shut down.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};

JNIEnv* environment(JavaVM* vm) {
    void* env = nullptr;
    const jint got = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (got == JNI_OK) return static_cast<JNIEnv*>(env);
    if (got != JNI_EDETACHED) return nullptr;
    JNIEnv* attached = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK)
        return nullptr;
    thread_local AttachedThread detachAtExit;
    detachAtExit.vm = vm;
    return attached;
}

// How many String parameters "(Ljava/lang/String;...)V" declares; -1 for anything else.
int stringParameters(const std::string& signature) {
    const std::size_t close = signature.find(')');
    if (signature.empty() || signature[0] != '(' || close == std::string::npos ||
        signature.substr(close) != ")V")
        return -1;
    const std::string params = signature.substr(1, close - 1);
    const std::size_t step = std::char_traits<char>::length(kStringParameter);
    int count = 0;
    for (std::size_t i = 0; i < params.size(); i += step, ++count)
        if (params.compare(i, step, kStringParameter) != 0) return -1;
    return count;
}

// Clears a pending exception; true when there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// The thrown object's toString(), for the log line, or a plain word when that fails too.
std::string describe(JNIEnv* env, jthrowable thrown) {
    std::string text = "an exception";
    jclass type = env->GetObjectClass(thrown);
    jmethodID toString =
        type ? env->GetMethodID(type, "toString", "()Ljava/lang/String;") : nullptr;
    jstring s = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
    if (!clearException(env) && s) {
        if (const char* chars = env->GetStringUTFChars(s, nullptr)) {
            text = chars;
            env->ReleaseStringUTFChars(s, chars);
        }
    }
    clearException(env);
    if (s) env->DeleteLocalRef(s);
    if (type) env->DeleteLocalRef(type);
    return text;
}

}  // namespace

void setJavaVM(void* vm) {
    g_vm = static_cast<JavaVM*>(vm);
}

namespace {
// Starts the machine on a thread of its own; the caller holds the pending start's mutex.
void launch(PendingStart& p, std::function<void*()> start) {
    p.running = true;
    p.thread = std::thread([start = std::move(start)] {
        JavaVM* vm = static_cast<JavaVM*>(start());
        // The machine stays attached to no thread of ours: each caller attaches its own.
        if (vm) vm->DetachCurrentThread();
        PendingStart& p = pending();
        {
            std::lock_guard<std::mutex> lock(p.mutex);
            g_vm = vm;
            p.running = false;
        }
        p.done.notify_all();
    });
}
}  // namespace

void startInBackground(std::function<void*()> start) {
    PendingStart& p = pending();
    std::lock_guard<std::mutex> lock(p.mutex);
    if (p.running || p.thread.joinable() || p.deferred || g_vm.load()) return;
    launch(p, std::move(start));
}

void beginKeptStartInBackground() {
    PendingStart& p = pending();
    std::lock_guard<std::mutex> lock(p.mutex);
    if (!p.deferred) return;
    std::function<void*()> start = std::move(p.deferred);
    p.deferred = nullptr;
    launch(p, std::move(start));
}

void startWhenFirstNeeded(std::function<void*()> start) {
    PendingStart& p = pending();
    std::lock_guard<std::mutex> lock(p.mutex);
    if (p.running || p.thread.joinable() || p.deferred || g_vm.load()) return;
    p.deferred = std::move(start);
}

void waitForStart() {
    PendingStart& p = pending();
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        thread = std::move(p.thread);
    }
    if (thread.joinable()) thread.join();
}

void* getJavaVM() {
    return currentVM();
}

bool isAvailable() {
    return currentVM() != nullptr;
}

CallOutcome callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                 const std::string& signature, const std::vector<std::string>& args,
                                 std::string* problem) {
    const auto notMade = [problem](std::string why) {
        if (problem) *problem = std::move(why);
        return CallOutcome::kNotMade;
    };
    JavaVM* vm = currentVM();
    if (!vm) return notMade("no Java runtime");
    const int expected = stringParameters(signature);
    if (expected < 0 || std::size_t(expected) != args.size())
        return notMade("the signature " + signature + " does not take " +
                       std::to_string(args.size()) + " string(s)");
    JNIEnv* env = environment(vm);
    if (!env) return notMade("this thread cannot reach the Java machine");
    jclass type = env->FindClass(classPath.c_str());
    if (clearException(env) || !type) return notMade("no class " + classPath);
    jmethodID id = env->GetStaticMethodID(type, method.c_str(), signature.c_str());
    if (clearException(env) || !id) {
        env->DeleteLocalRef(type);
        return notMade("no static method " + method + signature);
    }

    std::vector<jvalue> values(args.size());
    CallOutcome outcome = CallOutcome::kMade;
    for (std::size_t i = 0; i < args.size() && outcome == CallOutcome::kMade; ++i) {
        values[i].l = env->NewStringUTF(args[i].c_str());
        if (values[i].l == nullptr || clearException(env))
            outcome = notMade("its arguments cannot be made Java strings");
    }
    if (outcome == CallOutcome::kMade) {
        env->CallStaticVoidMethodA(type, id, values.data());
        if (jthrowable thrown = env->ExceptionOccurred()) {
            env->ExceptionClear();
            if (problem) *problem = describe(env, thrown);
            env->DeleteLocalRef(thrown);
            outcome = CallOutcome::kThrew;
        }
    }
    for (const jvalue& v : values)
        if (v.l) env->DeleteLocalRef(v.l);
    env->DeleteLocalRef(type);
    return outcome;
}

}  // namespace java
}  // namespace engine
