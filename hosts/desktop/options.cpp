/*
 * Turns the command line into one Options value, or into nothing plus a message for the user. A
 * single pass over argv fills the fields and checks each value by itself as it is read. The
 * combinations are judged after that pass, so there the order of the options does not matter. Some
 * modes switch headless on by themselves, which has to be settled before the window check looks at
 * it. The first problem found ends the parse, and main prints its message above the usage text.
 */
#include "options.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace desktop {

// A const at namespace scope is private to its source file by default; the extern declaration in
// options.h is what lets main.cpp link to this one, so that header has to be included above it.
const char* const kUsage =
    "usage: pitcrew [options]\n"
    "  (no mode)            open a window; the mouse is a finger, F11 toggles full screen\n"
    "  --headless           run without a window at exactly 60 frames a second\n"
    "  --script FILE|-      headless: run touch-script commands from FILE or standard input\n"
    "  --frames N           headless without a script: run N frames and stop\n"
    "  --autoplay N         headless: let the bot play N stops\n"
    "  --drill jack|gas|tire  with --autoplay: play that practice drill N times instead\n"
    "  --assets DIR         where the asset files are\n"
    "  --settings PATH      the settings file to use\n"
    "  --mute               no sound device\n"
    "  --log FILE           engine log to FILE instead of standard error\n"
    "  --window WxH         window size (default 960x640)\n"
    "  --window-shot FILE   save the window's picture after one second and quit\n"
    "  --shot FILE          with --autoplay: save the last results screen as a PNG\n"
    "  --in-window          with --autoplay: the bot plays in a window, in real time\n"
    "  --frame-log FILE     window: write every frame's timings to FILE when it closes\n"
    "  --server URL         play multiplayer through the match service at URL\n"
    "                       (http://host:port); without it the opponent is offline\n"
    "  --join CODE          with --server: the friends button joins the friend's match CODE\n"
    "  --show-damage        window: outline the rectangles each frame draws again\n"
    "  --test-scene         a small engine scene instead of the game\n"
    "  --verify FILE        re-run a replay headless; exit 0 only when it gives its recorded time\n"
    "  --any-build          with --verify: re-run a replay of another build too (and say so)\n";

namespace {

// Accepts a whole decimal number from 0 to 1000000000 and leaves `out` untouched otherwise. The
// upper limit makes the value fit an int and also catches overflow, since strtol then returns the
// largest long.
bool parseCount(const char* text, int* out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // `end == text` means no digits were read, as with "" or "abc"; a character left at `end`
    // refuses "12x".
    if (end == text || *end != '\0' || value < 0 || value > 1000000000L) return false;
    *out = int(value);
    return true;
}

bool parseWindowSize(const char* text, int* w, int* h) {
    int consumed = 0;
    // %n stores how many characters were read and is not counted in sscanf's result, hence the 2.
    // For "1024x768" `consumed` is 8 and text[8] is the terminator; for "1024x768px" text[8] is
    // 'p', so it is refused.
    if (std::sscanf(text, "%dx%d%n", w, h, &consumed) != 2 || text[consumed] != '\0') return false;
    return *w > 0 && *h > 0;
}

// An invite code as the service writes it (six of A-Z and 2-9 without I, O, 0, 1; read
// without regard to case), or "" for anything else.
std::string normalizedInviteCode(const char* text) {
    static const char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string code;
    for (const char* c = text; *c; ++c) {
        // toupper is undefined for negative values, which a plain char can hold, so the cast comes
        // first.
        const char upper = char(std::toupper(static_cast<unsigned char>(*c)));
        if (!std::strchr(kAlphabet, upper) || upper == '\0') return "";
        code += upper;
    }
    // "abc234" comes out as "ABC234"; "abc23" has only five characters and gives "".
    return code.size() == 6 ? code : "";
}

}  // namespace

// An option given twice keeps its last value. `error` must point to a string, as it is written
// without a check.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string* error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and moves `i` onto it, so the loop does
        // not read it again as an option. Whatever stands there is taken: `--script --mute` names
        // a script called "--mute". Null only when no argument is left.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 < argc) return argv[++i];
            *error = arg + " needs " + what;
            return nullptr;
        };
        auto bad = [&](const std::string& why) {
            *error = why;
            return std::nullopt;
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--mute") {
            o.mute = true;
        } else if (arg == "--test-scene") {
            o.testScene = true;
        } else if (arg == "--in-window") {
            o.inWindow = true;
        } else if (arg == "--show-damage") {
            o.showDamage = true;
        } else if (arg == "--any-build") {
            o.anyBuild = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--script") {
            const char* v = value("a file name (or - for standard input)");
            if (!v) return std::nullopt;
            o.script = v;
        } else if (arg == "--frames" || arg == "--autoplay") {
            const char* v = value("a whole number");
            if (!v) return std::nullopt;
            int n = 0;
            if (!parseCount(v, &n)) return bad(arg + " needs a whole number, got \"" + v + "\"");
            // No stops is no run of the bot at all, not some other mode.
            if (arg == "--autoplay" && n == 0)
                return bad("--autoplay needs 1 or more stops, got 0");
            (arg == "--frames" ? o.frames : o.autoplayStops) = n;
        } else if (arg == "--verify") {
            const char* v = value("a replay file");
            if (!v) return std::nullopt;
            o.verify = v;
        } else if (arg == "--assets" || arg == "--settings" || arg == "--log" ||
                   arg == "--window-shot" || arg == "--shot" || arg == "--frame-log") {
            const char* v = value("a path");
            if (!v) return std::nullopt;
            (arg == "--assets"      ? o.assetDir
             : arg == "--settings"  ? o.settingsPath
             : arg == "--log"       ? o.logFile
             : arg == "--shot"      ? o.shot
             : arg == "--frame-log" ? o.frameLog
                                    : o.windowShot) = v;
        } else if (arg == "--server") {
            const char* v = value("an address such as http://192.168.1.20:8090");
            if (!v) return std::nullopt;
            o.server = v;
            // rfind from position 0 can match only at the start, so this is a prefix test.
            const bool web =
                o.server.rfind("http://", 0) == 0 || o.server.rfind("https://", 0) == 0;
            if (!web || o.server.find_first_of(" \t\r\n") != std::string::npos)
                return bad("--server needs an http:// or https:// address, got \"" + o.server +
                           "\"");
        } else if (arg == "--join") {
            const char* v = value("a six-character invite code");
            if (!v) return std::nullopt;
            o.joinCode = normalizedInviteCode(v);
            // An accepted code has six characters, so empty means refused; the message quotes what
            // was typed.
            if (o.joinCode.empty())
                return bad("--join needs a six-character invite code, got \"" + std::string(v) +
                           "\"");
        } else if (arg == "--drill") {
            const char* v = value("jack, gas or tire");
            if (!v) return std::nullopt;
            o.drill = v;
            if (o.drill != "jack" && o.drill != "gas" && o.drill != "tire")
                return bad("--drill needs jack, gas or tire, got \"" + o.drill + "\"");
        } else if (arg == "--window") {
            const char* v = value("a size such as 1024x768");
            if (!v) return std::nullopt;
            if (!parseWindowSize(v, &o.windowWidth, &o.windowHeight)) {
                return bad("--window needs a size such as 1024x768, got \"" + std::string(v) +
                           "\"");
            }
        } else {
            return bad("unknown option \"" + arg + "\"");
        }
    }
    // These only make sense without a window, so they ask for it on their own.
    if (!o.script.empty() || o.frames || (o.autoplayStops && !o.inWindow)) o.headless = true;
    if (!o.joinCode.empty() && o.server.empty()) {
        *error = "--join goes with --server: an invite lives on a match service";
        return std::nullopt;
    }
    // Depends on `headless` as settled above: `--in-window --autoplay 3` passes, but adding
    // `--frames 10` turns headless on and fails here, before the modes are counted.
    if (o.inWindow && (!o.autoplayStops || o.headless)) {
        *error = "--in-window goes with --autoplay and a window";
        return std::nullopt;
    }
    // Presence counts, not the value: `--script a --frames 0` adds up to 1 + 1 + 0 = 2 and is
    // refused.
    if (int(!o.script.empty()) + int(bool(o.frames)) + int(bool(o.autoplayStops)) > 1) {
        *error = "--script, --frames and --autoplay exclude each other";
        return std::nullopt;
    }
    // An empty value counts as not given, so `--verify "" --any-build` is refused too.
    if (o.anyBuild && o.verify.empty()) {
        *error = "--any-build goes with --verify FILE";
        return std::nullopt;
    }
    if (!o.drill.empty() && !o.autoplayStops) {
        *error = "--drill goes with --autoplay N";
        return std::nullopt;
    }
    return o;
}

}  // namespace desktop
