#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {

// Lines may come from the multiplayer callback's thread as well as the game thread.
std::mutex& sinkMutex() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

LogSink& logSink() {
    static LogSink* sink = new LogSink;
    return *sink;
}

LogSink& traceSink() {
    static LogSink* sink = new LogSink;
    return *sink;
}

std::string format(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (length <= 0) return std::string();
    std::string text(std::size_t(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), fmt, args);
    text.resize(std::size_t(length));
    return text;
}

// Called outside the lock, so a sink may itself log.
LogSink current(LogSink& sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    return sink;
}

LogSink replace(LogSink& sink, LogSink next) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink old = std::move(sink);
    sink = std::move(next);
    return old;
}

}  // namespace

// A sink is given the line without its newline; the default one adds it.
void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string line = format(fmt, args);
    va_end(args);
    if (LogSink sink = current(logSink())) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void trace(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string text = format(fmt, args);
    va_end(args);
    if (LogSink sink = current(traceSink())) {
        sink(text);
        return;
    }
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

LogSink setLogSink(LogSink sink) {
    return replace(logSink(), std::move(sink));
}

LogSink setTraceSink(LogSink sink) {
    return replace(traceSink(), std::move(sink));
}

}  // namespace engine
