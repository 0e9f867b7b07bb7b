#pragma once

#include <optional>
#include <string>

namespace desktop {

// What the command line asked for.
struct Options {
    bool headless = false;
    bool mute = false;
    bool testScene = false;
    bool help = false;
    std::string script;  // "-" for standard input
    std::optional<int> frames;
    std::optional<int> autoplayStops;
    std::string drill;  // autoplay: play this practice drill ("jack", "gas", "tire") instead
    std::string assetDir;
    std::string settingsPath;  // empty: the settings store's default place
    std::string logFile;       // empty: standard error
    int windowWidth = 960, windowHeight = 640;
    std::string windowShot;  // save the window's picture here once the first second is drawn
    std::string shot;        // autoplay: save the results screen here when the bot is done
    bool inWindow = false;   // autoplay: the bot plays in a window
    std::string frameLog;    // window: the frame timings go here when the window closes
    std::string server;      // the match service's address ("http://host:port"); empty: offline
    std::string joinCode;    // a friend's invite code: the friends button joins that match

    // Window: the rectangles each frame draws again are outlined.
    bool showDamage = false;
    std::string verify;     // re-run this replay file headless and compare its time
    bool anyBuild = false;  // verify: a replay of another build is re-run too
};

// Null, with `error` naming the bad argument, when the command line is wrong.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string* error);

extern const char* const kUsage;

}  // namespace desktop
