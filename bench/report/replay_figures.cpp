/*
 * Turns two runs of the benchmark's JSON output into rows of one report section: one run that
 * verifies replays in a child process and one that verifies them in its own process. Each run is
 * looked up separately, so when one is absent a single row with the reason takes the place of its
 * rows, and the other run still reports in full. Rows are appended to the caller's list in the
 * order they are pushed here. The measured rows carry an empty goal and Verdict::Info, so no
 * number in them is judged.
 */
#include "report/runs.h"

namespace report {

using nlohmann::json;

namespace {
// "median M (min-max, p99 P; N stops)" of the counters "<prefix>median<unit>" and the like.
std::string spreadText(const json& run, const std::string& prefix, const std::string& unit,
                       const char* pattern) {
    // The key is prefix + what + unit: "verify_cpu_" and "_ms" read "verify_cpu_median_ms". An
    // absent counter counts as 0.0, so a wrong prefix shows up as zeros in the table, not as an
    // error.
    const auto get = [&](const char* what) { return run.value(prefix + what + unit, 0.0); };
    // The pattern is itself a printf format and must take exactly one double.
    const std::string value = format(pattern, get("median"));
    return format("median %s (min %s, p99 %s, max %s; %.0f samples)", value.c_str(),
                  format(pattern, get("min")).c_str(), format(pattern, get("p99")).c_str(),
                  format(pattern, get("max")).c_str(), run.value(prefix + "samples", 0.0));
}
}  // namespace

void replayFigures(const Runs& runs, std::vector<Figure>& out) {
    const std::string section = "Replays (recorded stops, checked again)";
    const char* child = "replay/verify_in_child_process";
    const char* inProcess = "replay/verify_in_process";
    if (const json* r = runs.get(child)) {
        out.push_back({section, "Replay size per stop, every stop",
                       spreadText(*r, "replay_", "_bytes", "%.0f B"), "", Verdict::Info});
        out.push_back({section, "Replay size, the bot's stops",
                       spreadText(*r, "bot_replay_", "_bytes", "%.0f B"), "", Verdict::Info});
        out.push_back({section, "Replay size, stops with a clumsy crew's mistakes",
                       spreadText(*r, "mistakes_replay_", "_bytes", "%.0f B"), "", Verdict::Info});
        out.push_back({section, "`pitcrew --verify` a stop: CPU (user + system, whole process)",
                       spreadText(*r, "verify_cpu_", "_ms", "%.1f ms"), "", Verdict::Info});
        out.push_back({section, "`pitcrew --verify` a stop: peak resident memory",
                       spreadText(*r, "verify_peak_rss_", "_mib", "%.1f MiB"), "", Verdict::Info});
        // With an empty unit the keys end at the statistic, as in
        // "process_steps_per_cpu_s_median".
        out.push_back({section, "`pitcrew --verify` a stop: steps per CPU second (with start-up)",
                       spreadText(*r, "process_steps_per_cpu_s_", "", "%.0f"), "", Verdict::Info});
    } else {
        out.push_back(
            missing(section, "Replay size and `pitcrew --verify`", "", runs.whyMissing(child)));
    }
    if (const json* r = runs.get(inProcess)) {
        out.push_back({section, "verifyReplay in one process, a stop: CPU",
                       spreadText(*r, "verify_cpu_", "_ms", "%.1f ms"), "", Verdict::Info});
        out.push_back({section, "verifyReplay in one process: steps per CPU second",
                       spreadText(*r, "steps_per_cpu_s_", "", "%.0f"), "", Verdict::Info});
        out.push_back({section, "verifyReplay in one process: peak resident memory (and growth)",
                       format("%.1f MiB (+%.1f MiB over the game played before)",
                              num(*r, "peak_rss_mib"), num(*r, "peak_rss_growth_mib")),
                       "", Verdict::Info});
    } else {
        out.push_back(
            missing(section, "verifyReplay in one process", "", runs.whyMissing(inProcess)));
    }
}

}  // namespace report
