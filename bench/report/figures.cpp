#include "report/figures.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <sstream>

namespace report {

namespace {

using nlohmann::json;

std::string format(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* f, ...) {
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
    return us < 1000 ? format("%.1f µs", us) : ms(us);
}
std::string mb(double bytes) {
    return format("%.1f MB", bytes / 1e6);
}

// The runs of the benchmark by name (without Google Benchmark's "/iterations:..." suffix).
class Runs {
  public:
    explicit Runs(const json& output) {
        for (const json& b : output.value("benchmarks", json::array())) {
            std::string name = b.value("name", "");
            name = name.substr(0, name.find("/iterations:"));
            runs_[name] = b;
        }
    }
    // Null when the run is missing or failed.
    const json* get(const std::string& name) const {
        auto it = runs_.find(name);
        if (it == runs_.end() || it->second.value("error_occurred", false)) return nullptr;
        return &it->second;
    }
    std::string whyMissing(const std::string& name) const {
        auto it = runs_.find(name);
        if (it == runs_.end()) return "not run";
        return "failed: " + it->second.value("error_message", std::string("?"));
    }

  private:
    std::map<std::string, json> runs_;
};

double num(const json& run, const char* key) {
    return run.value(key, 0.0);
}

Figure missing(const std::string& section, const std::string& name, const std::string& goal,
               const std::string& why) {
    Figure f;
    f.section = section;
    f.name = name;
    f.measured = why;
    f.goal = goal;
    f.verdict = Verdict::NotMeasured;
    f.limit = "Not measured: " + why + ".";
    return f;
}

Verdict verdict(bool met) {
    return met ? Verdict::Met : Verdict::Missed;
}

// --- 1. frame cost --------------------------------------------------------------------

void frameCost(const Runs& runs, std::vector<Figure>& out) {
    const std::string section = "Frame cost";
    const json* engine = runs.get("busiest_frame/engine_sdl_software");
    const json* plain = runs.get("busiest_frame/plain_sdl_same_quads");
    const json* own = runs.get("busiest_frame/engine_null_renderer");
    const double ownUs = own ? num(*own, "median_us") : 0;

    if (engine) {
        out.push_back(
            {section, "Busiest frame, engine (first side, all out, fuel flowing)",
             format("median %s, p99 %s (%.0f frames)", time(num(*engine, "median_us")).c_str(),
                    time(num(*engine, "p99_us")).c_str(), num(*engine, "samples")),
             "", Verdict::Info,
             format("SDL's software rasteriser: the background and the car are blits "
                    "of 0.6-0.7 Mpx (about 0.7 ms each) and the airgun, drawn turned a "
                    "quarter, falls to SDL's triangle filler (about 0.7 ms for 140x280 "
                    "px); the engine's own work is %.1f µs of it.",
                    ownUs)});
    } else {
        out.push_back(missing(section, "Busiest frame: engine", "",
                              runs.whyMissing("busiest_frame/engine_sdl_software")));
    }
    if (plain) {
        out.push_back({section, "The same quads, plain SDL (SDL_RenderGeometry only)",
                       format("median %s, p99 %s", time(num(*plain, "median_us")).c_str(),
                              time(num(*plain, "p99_us")).c_str()),
                       "", Verdict::Info,
                       format("All SDL: a clear and the same %.0f SDL_RenderGeometry calls with "
                              "vertices made beforehand; it draws every quad, also those wholly "
                              "off screen or fully transparent.",
                              num(*plain, "max_draw_calls"))});
    } else {
        out.push_back(missing(section, "Same quads, plain SDL", "",
                              runs.whyMissing("busiest_frame/plain_sdl_same_quads")));
    }
    if (engine && plain) {
        const double ratio = num(*engine, "median_us") / num(*plain, "median_us");
        const double ratio99 = num(*engine, "p99_us") / num(*plain, "p99_us");
        out.push_back(
            {section, "Engine / plain SDL, median", format("%.2f (p99 %.2f)", ratio, ratio99),
             "≤ 1.10", verdict(ratio <= 1.10),
             format("Both spend the frame in the same SDL blits; the engine's own work is "
                    "%.2f %% of its frame, and it skips quads that cannot change a pixel, which "
                    "the plain program still draws; the rest is run-to-run noise.",
                    100 * ownUs / num(*engine, "median_us"))});
    }
    if (own) {
        out.push_back(
            {section, "Engine's own share (same frames, null renderer)",
             format("median %s, mean %s, p99 %s", time(num(*own, "median_us")).c_str(),
                    time(num(*own, "mean_us")).c_str(), time(num(*own, "p99_us")).c_str()),
             "", Verdict::Info,
             format("Scheduler, actions, the tree walk and %.0f quads; the mean and "
                    "p99 are above the median because of the frames where the fuel "
                    "percentage changes (one in three): that label is a system-font label, "
                    "which SDL_ttf renders again into a new texture.",
                    num(*own, "max_quads"))});
    } else {
        out.push_back(missing(section, "Engine's own share", "",
                              runs.whyMissing("busiest_frame/engine_null_renderer")));
    }
    if (const json* stop = runs.get("whole_stop/engine_sdl_software")) {
        const double r = num(*stop, "p99_over_median");
        out.push_back(
            {section, "Whole stop (bot), p99 / median frame",
             format("%.2f (median %s, p99 %s; %.0f frames)", r,
                    time(num(*stop, "median_us")).c_str(), time(num(*stop, "p99_us")).c_str(),
                    num(*stop, "samples")),
             "≤ 1.5", verdict(r <= 1.5),
             "Frames are not alike: about 1 ms while the car comes in, 2.5-5 ms during the "
             "work; the slowest 1 % are the clean windshield's glow fading out (a 760x300 "
             "picture drawn with an alpha below 255 for 30 frames, for which SDL's software "
             "blitter into an RGBA32 surface has only a slow generic path: about 18 ns a pixel "
             "against 1 ns unfaded, 4 ms and more) and the frames of the flip and of the "
             "results, which decode pictures on the game thread (10-15 ms)."});
    } else {
        out.push_back(missing(section, "Whole stop (bot), p99 / median frame", "≤ 1.5",
                              runs.whyMissing("whole_stop/engine_sdl_software")));
    }
}

// --- 2. draw calls ----------------------------------------------------------------------

void drawCalls(const Runs& runs, std::vector<Figure>& out) {
    const std::string section = "Draw calls";
    const std::pair<const char*, const char*> screens[] = {
        {"screen/menu", "Main menu"},
        {"screen/game_first_side", "Game, first side"},
        {"screen/game_second_side", "Game, second side"},
        {"screen/results", "Results"},
    };
    for (const auto& [run, name] : screens) {
        const json* r = runs.get(run);
        const std::string title = std::string(name) + ": quads, SDL calls, texture changes";
        if (!r) {
            out.push_back(missing(section, title, "calls ≤ changes", runs.whyMissing(run)));
            continue;
        }
        const double calls = num(*r, "draw_calls"), changes = num(*r, "texture_changes");
        out.push_back(
            {section, title, format("%.0f, %.0f, %.0f", num(*r, "quads"), calls, changes),
             "calls ≤ changes", verdict(calls <= changes),
             format("One call per run of quads sharing a texture: %.0f texture changes in draw "
                    "order, which the scene's order sets (sheet pictures between single "
                    "images)%s.",
                    changes,
                    calls < changes ? format("; %.0f fewer call%s, as quads that cannot change a "
                                             "pixel (faded out, off screen) are left out",
                                             changes - calls, changes - calls == 1 ? "" : "s")
                                          .c_str()
                                    : "")});
    }
}

// --- 3. simulation speed --------------------------------------------------------------------

void simulation(const Runs& runs, std::vector<Figure>& out) {
    const std::string section = "Simulation (headless, null renderer)";
    if (const json* r = runs.get("simulation/time_limit_stop_null")) {
        const double speed = num(*r, "sim_s_per_wall_s");
        out.push_back(
            {section, "300-second stop, nobody touching",
             format("%.0f sim s / wall s (%.1f µs a frame)", speed, num(*r, "us_per_frame")),
             "≥ 5000", verdict(speed >= 5000),
             format("The median of %.0f stops (%.0f to %.0f). Only the clock runs: each frame "
                    "the stop's update sets the timer text (a bitmap-font label), the actions "
                    "step and the tree is walked into the null renderer; at a few µs a frame, "
                    "a busy machine shows here first.",
                    num(*r, "stops"), num(*r, "slowest_stop_sim_s_per_wall_s"),
                    num(*r, "fastest_stop_sim_s_per_wall_s"))});
    } else {
        out.push_back(missing(section, "300-second stop", "≥ 5000",
                              runs.whyMissing("simulation/time_limit_stop_null")));
    }
    if (const json* r = runs.get("simulation/played_stop_null")) {
        const double speed = num(*r, "sim_s_per_wall_s");
        out.push_back(
            {section, "Played stop (bot)",
             format("%.0f sim s / wall s (%.1f µs a frame); %.0f with the bot", speed,
                    num(*r, "us_per_frame"), num(*r, "sim_s_per_wall_s_with_bot")),
             "≥ 5000", verdict(speed >= 5000),
             format("The median of %.0f stops (%.0f to %.0f). %.0f frames that load something "
                    "take %.0f %% of the time (the longest %s): the flip and the results decode "
                    "pictures on the game thread, and the results also write and sync the "
                    "settings file. The median frame is %.1f µs, more while fuel flows: the "
                    "fuel gauge's percent label is rendered again by SDL_ttf whenever the "
                    "number changes. The bot's JSON state dump each frame costs more than the "
                    "game itself.",
                    num(*r, "stops"), num(*r, "slowest_stop_sim_s_per_wall_s"),
                    num(*r, "fastest_stop_sim_s_per_wall_s"), num(*r, "slow_frames"),
                    100 * num(*r, "slow_frames_wall_share"), ms(num(*r, "max_frame_us")).c_str(),
                    num(*r, "median_frame_us"))});
    } else {
        out.push_back(missing(section, "Played stop (bot)", "≥ 5000",
                              runs.whyMissing("simulation/played_stop_null")));
    }
}

// --- 4. scene changes ----------------------------------------------------------------------

void sceneChanges(const Runs& runs, std::vector<Figure>& out) {
    const std::string section = "Scene change (SDL software)";
    if (const json* r = runs.get("scene_change/loading_to_game_first_frame")) {
        const double total = num(*r, "total_us");
        const std::string loaded = mb(num(*r, "texture_bytes_loaded"));
        out.push_back(
            {section, "Loading screen's build of the stop -> its first frame",
             format("%s (build %s + first frame %s); %s, %.0f textures", ms(total).c_str(),
                    ms(num(*r, "build_frame_us")).c_str(), ms(num(*r, "first_frame_us")).c_str(),
                    loaded.c_str(), num(*r, "textures_loaded")),
             "< 100 ms", verdict(total < 100e3),
             format("Decoding %s of PNG on the game thread in the build frame: libpng and zlib "
                    "take about three quarters, the rest is the engine converting each picture "
                    "to RGBA32 even when it already is and copying it once more into its own "
                    "buffer; the first frame uploads %.0f device copies.",
                    loaded.c_str(), num(*r, "device_uploads"))});
    } else {
        out.push_back(missing(section, "Loading screen's build of the stop -> its first frame",
                              "< 100 ms",
                              runs.whyMissing("scene_change/loading_to_game_first_frame")));
    }
    if (const json* r = runs.get("scene_change/quit_to_menu_first_frame")) {
        const double total = num(*r, "total_us");
        const double others = num(*r, "quit_frame_us") + num(*r, "loading_first_frame_us") +
                              num(*r, "first_frame_us");
        out.push_back(
            {section, "Quit (results) -> the main menu's first frame",
             format("%s; %s, %.0f textures", ms(total).c_str(),
                    mb(num(*r, "texture_bytes_loaded")).c_str(), num(*r, "textures_loaded")),
             "< 100 ms", verdict(total < 100e3),
             format("The work of the frames involved; the loading picture's own hold (%.0f "
                    "frames, %s of drawing) is left out. Most is the loading screen's build of "
                    "the menu (%s), decoding the menu's sheet and background; the Quit frame, "
                    "the loading screen's first frame and the menu's first frame take %s.",
                    num(*r, "hold_frames"), ms(num(*r, "hold_us")).c_str(),
                    ms(num(*r, "build_frame_us")).c_str(), ms(others).c_str())});
    } else {
        out.push_back(missing(section, "Quit (results) -> the main menu's first frame", "< 100 ms",
                              runs.whyMissing("scene_change/quit_to_menu_first_frame")));
    }
}

// --- 5. texture memory ----------------------------------------------------------------------

// Why a picture no node uses may be resident, for the pictures seen to sit idle.
std::string idleReason(const std::string& name) {
    if (name == "imLoading.png") return "the loading screen's picture, kept cached after it";
    if (name == "imgTalvaneLogo.png" || name == "Default.png")
        return "a splash picture, kept cached after the splash";
    if (name == "imgRearLeftOrvek.png") return "loaded with the stop for the second side";
    return "";
}

std::string idleText(const std::string& label) {
    std::istringstream words(label);
    std::string item, text;
    while (words >> item) {
        const std::size_t eq = item.rfind('=');
        const std::string name = item.substr(0, eq);
        const double bytes = eq == std::string::npos ? 0 : std::stod(item.substr(eq + 1));
        const std::string why = idleReason(name);
        text += (text.empty() ? "" : ", ") + name + " " + mb(bytes) +
                (why.empty() ? "" : " (" + why + ")");
    }
    return text;
}

void textureMemory(const Runs& runs, std::vector<Figure>& out) {
    const std::string section = "Texture memory";
    const std::pair<const char*, const char*> screens[] = {
        {"screen/splash", "Splash"},
        {"screen/menu", "Main menu"},
        {"screen/loading", "Loading screen"},
        {"screen/game_first_side", "Game, first side"},
        {"screen/before_flip", "Game, last frame before the flip"},
        {"screen/after_flip", "Game, first frame after the flip"},
        {"screen/game_second_side", "Game, second side"},
        {"screen/results", "Results"},
        {"screen/menu_after_quit", "Main menu after Quit"},
    };
    for (const auto& [run, name] : screens) {
        const json* r = runs.get(run);
        const std::string title = std::string(name) + ": resident / in use";
        if (!r) {
            out.push_back(missing(section, title, "≤ 1.25", runs.whyMissing(run)));
            continue;
        }
        const double resident = num(*r, "resident_bytes"), used = num(*r, "in_use_bytes");
        const double ratio = used > 0 ? resident / used : 0;
        const std::string idle = idleText(r->value("label", ""));
        const double unaccounted = resident - used - num(*r, "cached_idle_bytes");
        std::string limit = idle.empty() ? "Only what the scene's nodes use is resident."
                                         : "Resident, used by no node: " + idle + ".";
        if (unaccounted > 1e5) limit += " " + mb(unaccounted) + " more is alive outside the cache.";
        out.push_back({section, title,
                       format("%s / %s = %.2f", mb(resident).c_str(), mb(used).c_str(), ratio),
                       "≤ 1.25", verdict(ratio <= 1.25), limit});
    }
}

// --- 6. start-up ----------------------------------------------------------------------

void startup(const Runs& runs, std::vector<Figure>& out) {
    const std::string section = "Start-up (headless)";
    const json* spawn = runs.get("startup/spawn_headless_frames_1");
    const json* check = runs.get("startup/host_asset_check");
    const json* boot = runs.get("startup/boot_to_first_splash_frame");
    const double checkUs = check ? num(*check, "check_us") : 0;
    const double bootUs = boot ? num(*boot, "boot_us") : 0;
    if (spawn) {
        const double median = num(*spawn, "median_us");
        out.push_back(
            {section, "Spawn `pitcrew --headless --frames 1` to exit",
             format("%s median (max %s, %.0f runs)", ms(median).c_str(),
                    ms(num(*spawn, "max_us")).c_str(), num(*spawn, "samples")),
             "< 150 ms", verdict(median < 150e3),
             format("Timed from spawning the process to its exit, so an upper bound of the "
                    "time to the first splash frame. The host checks the assets first: the "
                    "first start after a build decodes every listed file (%s, the next "
                    "figure; that start is the max), later starts only compare names, sizes "
                    "and times with the set found sound. The game's own start to its first "
                    "splash frame is %s; the rest is the dynamic loader, the embedded Java "
                    "VM's start and the exit.",
                    ms(checkUs).c_str(), ms(bootUs).c_str())});
    } else {
        out.push_back(missing(section, "Spawn `pitcrew --headless --frames 1` to exit", "< 150 ms",
                              runs.whyMissing("startup/spawn_headless_frames_1")));
    }
    if (check) {
        out.push_back({section, "The host's asset check (in-process)", ms(checkUs), "",
                       Verdict::Info,
                       "Every picture, sheet and font in the manifest is loaded once through "
                       "the engine and dropped again: PNG decoding."});
    }
    if (boot) {
        out.push_back({section, "Game start to the first splash frame (in-process)", ms(bootUs), "",
                       Verdict::Info,
                       "Settings, the application and the splash scene, decoding its logo "
                       "(2.5 MB), and one frame."});
    }
}

}  // namespace

Results interpret(const json& output) {
    Results results;
    const json context = output.value("context", json::object());
    results.machine.cores = context.value("num_cpus", 0);
    results.machine.date = context.value("date", "");
    std::string load;
    for (const json& l : context.value("load_avg", json::array()))
        load += (load.empty() ? "" : " ") + format("%.2f", l.get<double>());
    results.machine.load = load;
    results.machine.cpu = format("%.0f MHz", context.value("mhz_per_cpu", 0.0));

    const Runs runs(output);
    frameCost(runs, results.figures);
    drawCalls(runs, results.figures);
    simulation(runs, results.figures);
    sceneChanges(runs, results.figures);
    textureMemory(runs, results.figures);
    startup(runs, results.figures);
    return results;
}

}  // namespace report
