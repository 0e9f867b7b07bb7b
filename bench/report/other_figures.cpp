/*
 * Builds the rows for simulation speed, scene changes, texture memory and headless start-up. Each
 * function fetches runs by name and reads their counters, with times in microseconds and sizes in
 * bytes, then appends formatted rows to the shared vector. Goals are compared with the raw
 * counters rather than the rounded text, so a printed value can look equal to its limit and fall
 * on either side of it. The wording of a goal and the limit in its verdict are mostly written
 * separately and have to be changed together.
 */
#include <sstream>

#include "report/runs.h"

namespace report {

using nlohmann::json;

void simulationFigures(const Runs& runs, std::vector<Figure>& out) {
    const std::string section = "Simulation (headless, null renderer)";
    // Builds one speed row. The goal is passed as a number and used for both the text and the
    // verdict, so the two cannot drift apart. A speed of 4999.6 against 5000 prints as 5000 but is
    // a miss.
    const auto speedFigure = [&](const char* run, const char* name, double goal, bool bot) {
        const json* r = runs.get(run);
        const std::string goalText = format("≥ %.0f", goal);
        if (!r) {
            out.push_back(missing(section, name, goalText, runs.whyMissing(run)));
            return;
        }
        const double speed = num(*r, "sim_s_per_wall_s");
        std::string measured = format(
            "%.0f sim s / wall s (median of %.0f stops, %.0f-%.0f); frames median %s, max %s",
            speed, num(*r, "stops"), num(*r, "slowest_stop_sim_s_per_wall_s"),
            num(*r, "fastest_stop_sim_s_per_wall_s"), time(num(*r, "median_frame_us")).c_str(),
            time(num(*r, "max_frame_us")).c_str());
        // The speed including the bot's own work is added for information; the verdict uses the
        // speed without it.
        if (bot)
            measured +=
                format("; %.0f with the bot's own work", num(*r, "sim_s_per_wall_s_with_bot"));
        out.push_back({section, name, measured, goalText, verdict(speed >= goal)});
    };
    speedFigure("simulation/time_limit_stop_null", "300-second stop, nobody touching", 5000, false);
    speedFigure("simulation/played_stop_null", "Played stop (bot; touch handlers count as game)",
                3000, true);
}

// Both rows judge total_us against 100e3 µs, that is 100 ms, and the limit itself is a miss. A
// total of 84200 µs prints as 84.2 ms and is met.
void sceneChangeFigures(const Runs& runs, std::vector<Figure>& out) {
    const std::string section = "Scene change (SDL software, one sample each)";
    const std::string buildName = "Loading screen's build of the stop -> its first frame";
    if (const json* r = runs.get("scene_change/loading_to_game_first_frame")) {
        const double total = num(*r, "total_us");
        out.push_back(
            {section, buildName,
             format("%s (build %s + first frame %s); %s, %.0f textures", ms(total).c_str(),
                    ms(num(*r, "build_frame_us")).c_str(), ms(num(*r, "first_frame_us")).c_str(),
                    mb(num(*r, "texture_bytes_loaded")).c_str(), num(*r, "textures_loaded")),
             "< 100 ms", verdict(total < 100e3)});
    } else {
        out.push_back(missing(section, buildName, "< 100 ms",
                              runs.whyMissing("scene_change/loading_to_game_first_frame")));
    }
    const std::string quitName = "Quit (results) -> the main menu's first frame";
    if (const json* r = runs.get("scene_change/quit_to_menu_first_frame")) {
        const double total = num(*r, "total_us");
        // Unlike the row above, this one prints just the total and the build; the first frame's
        // time is not listed apart.
        out.push_back(
            {section, quitName,
             format("%s (build %s); %s, %.0f textures", ms(total).c_str(),
                    ms(num(*r, "build_frame_us")).c_str(),
                    mb(num(*r, "texture_bytes_loaded")).c_str(), num(*r, "textures_loaded")),
             "< 100 ms", verdict(total < 100e3)});
    } else {
        out.push_back(missing(section, quitName, "< 100 ms",
                              runs.whyMissing("scene_change/quit_to_menu_first_frame")));
    }
}

namespace {
// "name=bytes name=bytes" (the case's label) as "name 0.1 MB, name 2.9 MB".
std::string idleText(const std::string& label) {
    std::istringstream words(label);
    std::string item, text;
    while (words >> item) {
        // The last '=' separates the size, so a name may contain one itself: "a=b=100000" becomes
        // "a=b 0.1 MB". A word without '=' is kept whole and shown with 0.0 MB, because substr
        // with npos takes everything.
        const std::size_t eq = item.rfind('=');
        const double bytes = eq == std::string::npos ? 0 : std::stod(item.substr(eq + 1));
        text += (text.empty() ? "" : ", ") + item.substr(0, eq) + " " + mb(bytes);
    }
    return text;
}
}  // namespace

void textureMemoryFigures(const Runs& runs, std::vector<Figure>& out) {
    const std::string section = "Texture memory (as the window holds it, one frame after arriving)";
    // Screens at rest hold what they show; the loading screen and the frames around the flip
    // hold the next screen's (or side's) pictures on purpose, decoded ahead: a transition,
    // judged against both sets together. One frame of the flip cannot see the first side's
    // whole set (the can it showed before the fill, the spinning wheel): the flip is judged
    // over all its frames against both sides' sets in the stall figures, and these two say
    // what one frame holds.
    const struct {
        const char* run;
        const char* name;
        // Chooses the title, the goal, the divisor, the printed formula and the limit together, so
        // a screen's kind is decided by this one flag.
        bool transition;
        // Rows that leave this out get false and are judged here. Where it is true, a measured row
        // is shown for information, without a verdict.
        bool judgedOverTheFlip = false;
    } screens[] = {
        {"screen/splash", "Splash", false},
        {"screen/menu", "Main menu", false},
        {"screen/loading", "Loading screen", true},
        {"screen/game_first_side", "Game, first side", false},
        {"screen/before_flip", "Game, last frame before the flip", true, true},
        {"screen/after_flip", "Game, first frame after the flip", true, true},
        {"screen/game_second_side", "Game, second side", false},
        {"screen/results", "Results", false},
        {"screen/menu_after_quit", "Main menu after Quit", false},
    };
    for (const auto& s : screens) {
        const json* r = runs.get(s.run);
        const std::string title =
            std::string(s.name) + (s.transition
                                       ? " (a transition): resident ÷ in use and decoded ahead"
                                       : ": resident ÷ in use");
        const char* goal = s.transition ? "≤ 1.00" : "≤ 1.25";
        if (!r) {
            out.push_back(missing(section, title, goal, runs.whyMissing(s.run)));
            continue;
        }
        const double resident = num(*r, "resident_bytes"), used = num(*r, "in_use_bytes");
        // Stays 0 when the run has no such counter, and is used just for transitions.
        const double ahead = r->contains("ahead_bytes") ? num(*r, "ahead_bytes") : 0;
        // With 30 MB resident, 20 MB in use and 12 MB decoded ahead, a transition gives 30 / 32 =
        // 0.94 and meets 1.00. A screen at rest with the same 30 and 20 MB gives 1.50 and misses
        // 1.25.
        const double against = s.transition ? used + ahead : used;
        // A divisor of zero gives a ratio of 0 instead of a division by zero.
        const double ratio = against > 0 ? resident / against : 0;
        const std::string idle = idleText(r->value("label", ""));
        std::string measured =
            s.transition ? format("%s / (%s + %s) = %.2f", mb(resident).c_str(), mb(used).c_str(),
                                  mb(ahead).c_str(), ratio)
                         : format("%s / %s = %.2f", mb(resident).c_str(), mb(used).c_str(), ratio);
        if (!idle.empty()) measured += "; cached, unused: " + idle;
        // This has to come before the judged row below, or the two flip frames would get a verdict
        // from a single frame.
        if (s.judgedOverTheFlip) {
            out.push_back({section, title, measured + " (the flip's peak is judged below)", "-",
                           Verdict::Info});
            continue;
        }
        // The limits repeat the goal texts chosen above: 1.0 for a transition, 1.25 at rest.
        out.push_back(
            {section, title, measured, goal, verdict(ratio <= (s.transition ? 1.0 : 1.25))});
    }
}

// The spawn row is judged on its median, so a single slow start does not cause a miss; the slowest
// one is still shown in the spread.
void startupFigures(const Runs& runs, std::vector<Figure>& out) {
    const std::string section = "Start-up (headless)";
    const std::string spawnName = "Spawn `pitcrew --headless --frames 1` to exit";
    if (const json* spawn = runs.get("startup/spawn_headless_frames_1")) {
        const double median = num(*spawn, "median_us");
        out.push_back({section, spawnName, spreadOf(*spawn, "", "runs"), "< 150 ms",
                       verdict(median < 150e3)});
    } else {
        out.push_back(missing(section, spawnName, "< 150 ms",
                              runs.whyMissing("startup/spawn_headless_frames_1")));
    }
    // This row and the next have no goal and are simply left out when their run is absent or
    // failed, so the table may be shorter by one or two rows.
    if (const json* check = runs.get("startup/host_asset_check"))
        out.push_back({section, "The host's asset check, every file decoded (in-process, once)",
                       ms(num(*check, "check_us")), "", Verdict::Info});
    if (const json* boot = runs.get("startup/boot_to_first_splash_frame"))
        out.push_back({section, "Game start to the first splash frame (in-process, once)",
                       ms(num(*boot, "boot_us")), "", Verdict::Info});
}

}  // namespace report
