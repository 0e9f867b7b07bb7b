#pragma once

#include <functional>
#include <string>

namespace engine {

// printf-style line to the engine log (a newline is added). Hosts choose where it goes
// (stderr by default).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Developer trace: text for whoever reads standard output while developing (no newline is
// added). Hosts that use standard output for something else send it elsewhere.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
// Replaces the destination; an empty function restores the default. Returns the old one.
LogSink setLogSink(LogSink sink);
LogSink setTraceSink(LogSink sink);

}  // namespace engine
