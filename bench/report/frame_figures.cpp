/*
 * Builds the rows on what a frame costs and how many draw calls a screen makes. Each function
 * looks its runs up by name, formats their counters and appends to the caller's vector. A run that
 * is absent or failed gives a row with the reason in place of the measurement, while figures
 * derived from two runs are left out unless both are there.
 */
#include "report/runs.h"

namespace report {

using nlohmann::json;

// The engine and the competent program are measured in separate runs; the counters that compare
// them frame by frame are read from the competent run.
void frameFigures(const Runs& runs, std::vector<Figure>& out) {
    const std::string section = "Frame cost (SDL software renderer, 960x640)";
    const json* engine = runs.get("busiest_frame/engine_sdl_software");
    const json* competent = runs.get("busiest_frame/competent_sdl");
    const json* own = runs.get("busiest_frame/engine_null_renderer");

    const std::string engineName = "Busiest frame, engine (first side, all out, fuel flowing)";
    if (engine)
        out.push_back({section, engineName, spreadOf(*engine), "", Verdict::Info});
    else
        out.push_back(
            missing(section, engineName, "", runs.whyMissing("busiest_frame/engine_sdl_software")));

    const std::string competentName = "The same scene, competent plain SDL program";
    if (competent)
        out.push_back({section, competentName, spreadOf(*competent), "", Verdict::Info});
    else
        out.push_back(
            missing(section, competentName, "", runs.whyMissing("busiest_frame/competent_sdl")));

    // Both runs are needed for the comparison. With either one gone these two rows are dropped
    // without a "missing" row, since the rows above already give the reason.
    if (engine && competent) {
        // The goal is judged on the quotient of the two medians, not on the frame-by-frame median
        // printed beside it. Medians of 2600 µs and 2500 µs give 1.04, which meets 1.10.
        const double ratio = num(*engine, "median_us") / num(*competent, "median_us");
        out.push_back({section, "Engine ÷ competent, medians",
                       format("%.2f (frame by frame: median %.2f, p5-p95 %.2f-%.2f)", ratio,
                              num(*competent, "ratio_median"), num(*competent, "ratio_p5"),
                              num(*competent, "ratio_p95")),
                       "≤ 1.10", verdict(ratio <= 1.10)});
        // Both counts have to be zero: no differing frames but two pictures without a file is
        // still a miss.
        const double differing = num(*competent, "frames_differing");
        out.push_back(
            {section, "Pixels differing, engine against competent",
             format("%.0f of %.0f frames differ, at most %.0f pixels; %.0f pictures "
                    "without a file",
                    differing, num(*competent, "frames_compared"),
                    num(*competent, "max_differing_pixels"), num(*competent, "unnamed_pictures")),
             "0", verdict(differing == 0 && num(*competent, "unnamed_pictures") == 0)});
    }
    const std::string ownName = "Engine's own share (same frames, null renderer)";
    if (own)
        out.push_back({section, ownName, spreadOf(*own), "", Verdict::Info});
    else
        out.push_back(
            missing(section, ownName, "", runs.whyMissing("busiest_frame/engine_null_renderer")));

    const std::string stopName = "Whole stop (bot), p99 ÷ median frame";
    // One run feeds two rows: the judged ratio and, for information, the split by phase. If it is
    // absent, just the judged row is reported as missing.
    if (const json* stop = runs.get("whole_stop/engine_sdl_software")) {
        const double r = num(*stop, "p99_over_median");
        out.push_back({section, stopName, format("%.2f; %s", r, spreadOf(*stop).c_str()), "≤ 1.5",
                       verdict(r <= 1.5)});
        // Frames that draw different things, apart: what makes the ratio above.
        const auto phase = [&](const char* prefix) {
            const std::string p = prefix;
            return format("median %s (max %s; %.0f)",
                          time(num(*stop, (p + "median_us").c_str())).c_str(),
                          time(num(*stop, (p + "max_us").c_str())).c_str(),
                          num(*stop, (p + "samples").c_str()));
        };
        out.push_back({section, "Whole stop (bot), frames by what they draw",
                       "drive-in and countdown " + phase("before_start_") + "; the work " +
                           phase("work_") + "; the work while the windshield glow fades " +
                           phase("glow_fading_"),
                       "", Verdict::Info});
    } else {
        out.push_back(
            missing(section, stopName, "≤ 1.5", runs.whyMissing("whole_stop/engine_sdl_software")));
    }
}

// These rows carry no goal, so they are for information unless the run is missing. The title is
// built before the lookup so that a missing screen keeps the same name in the table.
void drawCallFigures(const Runs& runs, std::vector<Figure>& out) {
    const std::string section = "Draw calls";
    const std::pair<const char*, const char*> screens[] = {
        {"screen/menu", "Main menu"},
        {"screen/game_first_side", "Game, first side"},
        {"screen/game_second_side", "Game, second side"},
        {"screen/results", "Results"},
    };
    for (const auto& [run, name] : screens) {
        const json* r = runs.get(run);
        const std::string title =
            std::string(name) + ": quads, SDL calls, texture changes (in the tree's order)";
        if (!r) {
            out.push_back(missing(section, title, "-", runs.whyMissing(run)));
            continue;
        }
        // The figure in brackets is the count of texture changes in the tree's order, to set
        // against the third figure.
        out.push_back({section, title,
                       format("%.0f, %.0f, %.0f (%.0f)", num(*r, "quads"), num(*r, "draw_calls"),
                              num(*r, "texture_changes"), num(*r, "texture_changes_in_tree")),
                       "", Verdict::Info});
    }
}

}  // namespace report
