/*
 * Indexes the benchmark's runs by cleaned name and supplies the helpers that turn their counters
 * into text. Section functions call get first and, when it returns null, whyMissing for the reason
 * that goes into a missing row. Counters are in microseconds and bytes; the helpers do the
 * scaling.
 */
#include "report/runs.h"

#include <cstdarg>
#include <cstdio>

namespace report {

using nlohmann::json;

Runs::Runs(const json& output) {
    for (const json& b : output.value("benchmarks", json::array())) {
        // Each cut leaves the name alone when its suffix is absent, since find then returns npos.
        // "a/b/iterations:3/manual_time" becomes "a/b". If two entries end up with the same name,
        // the later one replaces the earlier.
        std::string name = b.value("name", "");
        name = name.substr(0, name.find("/iterations:"));
        name = name.substr(0, name.find("/manual_time"));
        runs_[name] = b;
    }
}

// The pointer refers into the map, so it is good only while this Runs lives.
const json* Runs::get(const std::string& name) const {
    auto it = runs_.find(name);
    if (it == runs_.end() || it->second.value("error_occurred", false)) return nullptr;
    return &it->second;
}

// Meant for names where get returned null: it does not check that the run failed.
std::string Runs::whyMissing(const std::string& name) const {
    auto it = runs_.find(name);
    if (it == runs_.end()) return "not run";
    return "failed: " + it->second.value("error_message", std::string("?"));
}

// An absent counter reads as 0, which would satisfy an upper limit. Callers that must tell the two
// apart check for the key or a sample count.
double num(const json& run, const char* key) {
    return run.value(key, 0.0);
}

std::string format(const char* f, ...) {
    // Text beyond 511 bytes is cut off, so long labels are appended outside format.
    char buffer[512];
    va_list args;
    va_start(args, f);
    std::vsnprintf(buffer, sizeof buffer, f, args);
    va_end(args);
    return buffer;
}

std::string ms(double us) {
    return format("%.1f ms", us / 1000);
}
std::string time(double us) {
    // 999 µs stays "999.0 µs"; 1000 µs becomes "1.0 ms".
    return us < 1000 ? format("%.1f µs", us) : ms(us);
}
std::string mb(double bytes) {
    return format("%.1f MB", bytes / 1e6);
}

std::string spreadOf(const json& run, const std::string& prefix, const char* samplesName) {
    const auto get = [&](const char* what) { return run.value(prefix + what, 0.0); };
    return format("median %s (p5-p95 %s-%s, max %s; %.0f %s)", time(get("median_us")).c_str(),
                  time(get("p5_us")).c_str(), time(get("p95_us")).c_str(),
                  time(get("max_us")).c_str(), get("samples"), samplesName);
}

Figure missing(const std::string& section, const std::string& name, const std::string& goal,
               const std::string& why) {
    Figure f;
    f.section = section;
    f.name = name;
    f.measured = why;
    f.goal = goal;
    f.verdict = Verdict::NotMeasured;
    return f;
}

}  // namespace report
