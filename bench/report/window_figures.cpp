/*
 * Builds the rows measured with a real window: frame pacing and CPU during played stops, then the
 * CPU of a menu left alone or hidden. The played stops come from one run whose counters are
 * grouped by prefix, such as "interval_" or "work_", and spreadOf formats a group at a time. The
 * two menu rows have runs of their own and are added whether or not the stops were measured.
 * Shares are stored as fractions of 1 and multiplied by 100 for printing.
 */
#include "report/runs.h"

namespace report {

using nlohmann::json;

namespace {

// A still screen's CPU over ten seconds, and how many of its frames were drawn.
void idleFigure(const Runs& runs, const std::string& section, const std::string& run,
                const std::string& name, std::vector<Figure>& out) {
    const json* idle = runs.get(run);
    if (!idle) {
        out.push_back(missing(section, name, "< 3 %", runs.whyMissing(run)));
        return;
    }
    // The verdict uses the share over the whole period, not the per-second median or maximum shown
    // with it. A share of 0.021 prints as 2.1 % and is under the limit of 0.03.
    const double total = num(*idle, "core_share_total");
    out.push_back(
        {section, name,
         format("%.1f %% over %.0f s (each second: median %.1f %%, min-max %.1f-%.1f %%); "
                "%.0f of %.0f frames drawn",
                100 * total, num(*idle, "core_share_samples"),
                100 * num(*idle, "core_share_median"), 100 * num(*idle, "core_share_min"),
                100 * num(*idle, "core_share_max"), num(*idle, "drawn"), num(*idle, "turns")),
         "< 3 %", verdict(total < 0.03)});
}

}  // namespace

void windowFigures(const Runs& runs, std::vector<Figure>& out) {
    const std::string section =
        "Window (SDL's OpenGL renderer; under Xvfb, Mesa's software OpenGL)";
    const std::string stopRun = "window/played_stop_opengl";
    const json* stop = runs.get(stopRun);
    if (!stop) {
        // Just the three rows with goals are listed as missing; the ones for information are left
        // out. The names repeat those used below, so a row keeps its name whether or not it was
        // measured.
        for (const char* name : {"Played stops: frame interval, p99 ÷ median",
                                 "Played stops: frames over 2 × median interval",
                                 "Played stops: the stop's build frame"})
            out.push_back(missing(section, name, "-", runs.whyMissing(stopRun)));
    } else {
        const double ratio = num(*stop, "p99_over_median");
        out.push_back({section, "Played stops: frame interval (present to present)",
                       spreadOf(*stop, "interval_", "intervals") +
                           format(", %.0f %% within 16.7 ± 2 ms",
                                  100 * num(*stop, "intervals_on_time_share")),
                       "", Verdict::Info});
        // The ratio read from p99_over_median is judged; the figures in brackets show how the same
        // ratio varies from stop to stop and have no say in the verdict.
        out.push_back(
            {section, "Played stops: frame interval, p99 ÷ median",
             format("%.2f (each stop: median %.2f, min-max %.2f-%.2f; %.0f stops)", ratio,
                    num(*stop, "run_p99_over_median_median"), num(*stop, "run_p99_over_median_min"),
                    num(*stop, "run_p99_over_median_max"),
                    num(*stop, "run_p99_over_median_samples")),
             "≤ 1.5", verdict(ratio <= 1.5)});
        // A single interval over twice the median is enough for a miss.
        const double over = num(*stop, "intervals_over_2x_median");
        out.push_back({section, "Played stops: frames over 2 × median interval",
                       format("%.0f of %.0f", over, num(*stop, "interval_samples")), "0",
                       verdict(over == 0)});
        out.push_back({section,
                       "Played stops: main-thread work a frame (events, game, drawing, present; "
                       "not the wait)",
                       spreadOf(*stop, "work_", "turns"), "", Verdict::Info});
        // These samples are counted in frames drawn, while the work above is counted in turns, so
        // the two sample counts may differ.
        out.push_back(
            {section,
             "Played stops: of that, the present call (frames drawn, finished before the wait)",
             spreadOf(*stop, "present_", "frames"), "", Verdict::Info});
        // Cores in use are the CPU seconds of a turn divided by the wall seconds of a turn. A mean
        // of 4000 µs with 3600 turns in 60 s gives 0.004 / 0.01667, about 0.24 cores.
        out.push_back({section, "Played stops: process CPU a frame (every thread)",
                       spreadOf(*stop, "cpu_", "turns") +
                           format("; %.2f cores over the stops",
                                  num(*stop, "cpu_mean_us") / 1e6 /
                                      (num(*stop, "stop_seconds") / num(*stop, "turns"))),
                       "", Verdict::Info});
        // The slowest build is judged, not the median. The sample count must be above zero as
        // well, because without samples the maximum would read as 0 and pass.
        const double build = num(*stop, "build_max_us");
        out.push_back({section, "Played stops: the stop's build frame",
                       spreadOf(*stop, "build_", "stops"), "< 33 ms",
                       verdict(num(*stop, "build_samples") > 0 && build < 33e3)});
    }
    idleFigure(runs, section, "window/main_menu_idle",
               "Main menu left alone: CPU, share of one core", out);
    // Held to the same 3 % as the visible menu, since idleFigure fixes the limit for both.
    idleFigure(runs, section, "window/main_menu_in_background",
               "Main menu, window hidden (the game in the background): CPU, share of one core",
               out);
}

}  // namespace report
