#include "exit_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/log.h"
#include "engine/settings.h"

namespace desktop {

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};
int signalPipe[2] = {-1, -1};
std::mutex askToQuitLock;
std::function<void()> askToQuit;
// How long a loop asked to quit may take before the signal ends the process itself.
constexpr auto kGracefulQuitLimit = std::chrono::seconds(3);

// All a handler may safely do: hand the signal's number to the watcher thread.
void onEndingSignal(int signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    (void)!::write(signalPipe[1], &number, 1);
    errno = saved;
}

[[noreturn]] void endAfterSaving(int signal) {
    engine::log("ended by signal %d; writing the settings first", signal);
    engine::Settings::instance().flushBeforeExit();
    // Ended by the signal itself, as the one who sent it expects.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    _exit(128 + signal);
}

void watch() {
    for (;;) {
        unsigned char number = 0;
        const ssize_t n = ::read(signalPipe[0], &number, 1);
        if (n == 1) {
            std::function<void()> ask;
            {
                std::lock_guard<std::mutex> hold(askToQuitLock);
                ask = askToQuit;
            }
            if (ask) {
                engine::log("signal %d: the window winds down", number);
                ask();
                std::this_thread::sleep_for(kGracefulQuitLimit);
            }
            endAfterSaving(number);
        }
        if (n < 0 && errno == EINTR) continue;
        return;
    }
}

}  // namespace

void saveSettingsBeforeEndingOnSignals() {
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC) != 0) return;
    std::thread(watch).detach();
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kEndingSignals) ::sigaction(signal, &action, nullptr);
}

void quitGracefullyOnSignals(std::function<void()> ask) {
    std::lock_guard<std::mutex> hold(askToQuitLock);
    askToQuit = std::move(ask);
}

}  // namespace desktop
