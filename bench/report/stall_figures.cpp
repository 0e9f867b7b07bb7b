/*
 * Builds the rows for start-up with a window, for slow frames and memory while stops are played,
 * and for the menu's memory after visits. Most rows come from one run that covers several stops:
 * it stores a median under the plain key and the extremes under the same key with "_min" and
 * "_max". Those rows print the median but are judged on the maximum, so a goal is met only if the
 * slowest or largest stop meets it. If that run is gone, each of its rows is reported as missing
 * with the same reason.
 */
#include "report/runs.h"

namespace report {

using nlohmann::json;

namespace {

// "median 3.2 ms (min-max 2.9-4.0 ms, 3 stops)" from "<name>", "<name>_min", "<name>_max".
std::string spreadMs(const json& r, const std::string& name) {
    return format("median %s (min-max %s-%s, %.0f stops)", ms(num(r, name.c_str())).c_str(),
                  ms(num(r, (name + "_min").c_str())).c_str(),
                  ms(num(r, (name + "_max").c_str())).c_str(), num(r, "stops"));
}

// Same key scheme as spreadMs, for plain numbers that need no conversion.
std::string spreadRatio(const json& r, const std::string& name) {
    return format("median %.2f (min-max %.2f-%.2f, %.0f stops)", num(r, name.c_str()),
                  num(r, (name + "_min").c_str()), num(r, (name + "_max").c_str()),
                  num(r, "stops"));
}

// The part of the case's label after "<moment>: " up to the next "|": the pictures held most
// beyond their use at that moment.
std::string heldAt(const json& r, const std::string& moment) {
    const std::string label = r.value("label", "");
    const std::size_t start = label.find(moment + ": ");
    if (start == std::string::npos) return "";
    // The 2 skips the ": " after the moment's name.
    const std::size_t from = start + moment.size() + 2;
    // For the last moment there is no '|'. The count is then npos minus from, still far larger
    // than the label, and substr stops at the end.
    const std::string held = label.substr(from, label.find('|', from) - from);
    return held.empty() ? "" : "; most beyond use: " + held;
}

}  // namespace

void stallFigures(const Runs& runs, std::vector<Figure>& out) {
    const char* windowRun = "startup/window_first_frame";
    const std::string windowName =
        "Window start-up (Xvfb, warm): program started -> first frame on screen";
    // The whole start is judged on its median and, unlike the headless goal, 150 ms itself still
    // counts as met.
    if (const json* w = runs.get(windowRun)) {
        out.push_back({"Start-up (window)", windowName, spreadOf(*w, "", "starts"), "≤ 150 ms",
                       verdict(num(*w, "median_us") <= 150e3)});
        // Where the start went, part by part, from the moments the game logs.
        const std::pair<const char*, const char*> parts[] = {
            {"to_main_", "of which: program started -> its own code (loading libraries)"},
            {"display_", "of which: -> SDL's video up on the display"},
            {"renderer_", "of which: -> window and OpenGL renderer made"},
            {"first_frame_", "of which: -> the first frame on screen"},
        };
        // The parts share the run and differ by counter prefix: "display_" reads
        // display_median_us, display_p95_us and so on. They have no goal of their own and are not
        // listed when the run is missing.
        for (const auto& [prefix, name] : parts)
            out.push_back(
                {"Start-up (window)", name, spreadOf(*w, prefix, "starts"), "-", Verdict::Info});
    } else {
        out.push_back(
            missing("Start-up (window)", windowName, "≤ 150 ms", runs.whyMissing(windowRun)));
    }

    const std::string section =
        "Loading off the game thread (SDL software as the window draws, memory copies let go)";
    const char* stopRun = "stalls/played_stop_software";
    // Null is kept rather than returned on, so that the rows below can each be reported as missing
    // and the menu's row, from another run, still follows.
    const json* r = runs.get(stopRun);
    const std::string budget = "< 16.7 ms";
    const std::pair<const char*, const char*> frames[] = {
        {"build_frame_us", "The loading screen's frame that builds the stop"},
        {"first_frame_us", "The stop's first frame"},
        {"flip_frame_us", "The frame of the flip"},
        {"results_frame_us", "The frame that brings the results"},
    };
    for (const auto& [key, name] : frames) {
        if (!r) {
            out.push_back(missing(section, name, budget, runs.whyMissing(stopRun)));
            continue;
        }
        // The goal holds for the slowest stop.
        const double worst = num(*r, (std::string(key) + "_max").c_str());
        // The limit comes from the run's own frame_budget_us, while the goal's text is fixed.
        // Stops at 12, 14 and 18 ms print a median of 14.0 ms, but with a budget of 16.7 ms the 18
        // ms one makes it a miss.
        out.push_back({section, name, spreadMs(*r, key), budget,
                       verdict(worst < num(*r, "frame_budget_us"))});
    }
    const std::string worstName = "Slowest frame of a stop ÷ its median frame";
    if (r) {
        // The key already begins with "max": "max_over_median" is one stop's ratio, summarised as
        // a median here, and "max_over_median_max" is the highest of those over the stops.
        out.push_back({section, worstName,
                       spreadRatio(*r, "max_over_median") + "; median frame " +
                           spreadMs(*r, "median_frame_us"),
                       "≤ 2", verdict(num(*r, "max_over_median_max") <= 2)});
    } else {
        out.push_back(missing(section, worstName, "≤ 2", runs.whyMissing(stopRun)));
    }
    const struct {
        const char* key;
        const char* name;
        const char* goal;
        // The number behind the goal's text; the two have to agree.
        double limit;
        const char* moment;  // in the label: what held memory beyond its use then
    } memory[] = {
        {"first_side_rest_ratio", "First side at rest (memory and device copies) ÷ in use",
         "≤ 1.25", 1.25, "first side at rest"},
        {"second_side_rest_ratio", "Second side at rest ÷ in use", "≤ 1.25", 1.25,
         "second side at rest"},
        {"flip_peak_over_both_sides",
         "Peak from the first drop to the second side at rest ÷ both sides' sets", "≤ 1.00", 1.0,
         "flip peak"},
        {"entry_peak_over_both_screens",
         "Peak from the loading screen into the first side ÷ both screens' sets", "≤ 1.00", 1.0,
         "entry peak"},
    };
    for (const auto& m : memory) {
        if (!r) {
            out.push_back(missing(section, m.name, m.goal, runs.whyMissing(stopRun)));
            continue;
        }
        std::string measured = spreadRatio(*r, m.key);
        // The key is a char pointer, so it is made a string to compare the characters and not the
        // addresses. Two of the rows add the sizes behind their ratio.
        if (std::string(m.key) == "first_side_rest_ratio")
            measured += format("; %s in memory + %s on the device against %s in use",
                               mb(num(*r, "first_side_memory_bytes")).c_str(),
                               mb(num(*r, "first_side_device_bytes")).c_str(),
                               mb(num(*r, "first_side_use_bytes")).c_str());
        if (std::string(m.key) == "flip_peak_over_both_sides")
            measured += format("; %s against %s", mb(num(*r, "flip_peak_bytes")).c_str(),
                               mb(num(*r, "both_sides_use_bytes")).c_str());
        measured += heldAt(*r, m.moment);
        // With a median of 1.20 and a maximum of 1.30, a limit of 1.25 is missed although the
        // median is under it.
        out.push_back({section, m.name, measured, m.goal,
                       verdict(num(*r, (std::string(m.key) + "_max").c_str()) <= m.limit)});
    }

    const std::string readsName = "Pictures read again from their files during the stops";
    // The counter's presence is checked first because num would give 0 for an absent one, and 0 is
    // exactly what meets this goal.
    if (r && r->contains("reads_on_demand")) {
        const double reads = num(*r, "reads_on_demand");
        out.push_back({section, readsName, format("%.0f in %.0f stops", reads, num(*r, "stops")),
                       "0", verdict(reads == 0)});
    } else {
        out.push_back(missing(section, readsName, "0", runs.whyMissing(stopRun)));
    }

    const char* menuRun = "stalls/menu_after_visits";
    const std::string menuName = "Main menu after a visit to About and Records: resident ÷ in use";
    if (const json* m = runs.get(menuRun)) {
        const double resident = num(*m, "resident_bytes"), used = num(*m, "in_use_bytes");
        // Nothing in use gives a ratio of 0 instead of a division by zero. The sizes at first
        // sight are printed for comparison and do not enter the verdict.
        const double ratio = used > 0 ? resident / used : 0;
        out.push_back({section, menuName,
                       format("%s / %s = %.2f (at first sight %s / %s)", mb(resident).c_str(),
                              mb(used).c_str(), ratio, mb(num(*m, "first_resident_bytes")).c_str(),
                              mb(num(*m, "first_in_use_bytes")).c_str()),
                       "≤ 1.25", verdict(ratio <= 1.25)});
    } else {
        out.push_back(missing(section, menuName, "≤ 1.25", runs.whyMissing(menuRun)));
    }
}

}  // namespace report
