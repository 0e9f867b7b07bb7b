// pitcrew-server: the match service. Every option is listed by --help.
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "instance.h"
#include "stand_in_verifier.h"
#ifdef PITCREW_SERVER_GAME_VERIFIER
#include "game_verifier.h"
#endif

using namespace pitcrew::server;

namespace {

// Printed whole by --help on stdout and after an error by usage() on stderr. Adjacent literals
// join into one string, so the #ifdef blocks choose lines at build time. The defaults are written
// here as plain text, not taken from InstanceOptions, so a changed default or a new option has to
// be edited here as well.
const char kUsage[] =
    "usage: pitcrew-server [options]\n"
    "  --address A          listen on A (default 127.0.0.1)\n"
    "  --port P             listen on P (default 8090; 0: any free port, printed)\n"
    "  --database D         a SQLite file, or postgresql://... (default\n"
    "                       ~/.local/share/pitcrew-server/pitcrew.sqlite)\n"
    "  --site DIR           serve the web build's site at /\n"
    "  --public-url URL     base of invite links (default: the request's Host)\n"
#ifdef PITCREW_SERVER_GAME_VERIFIER
    "  --verifier V         'game' (default): replays are played by the game's own code;\n"
    "  --assets DIR         with 'game': the game's generated assets (default: the build's)\n"
#else
    "  --verifier V         'game' (default): replays are played by the game's own code\n"
    "                       (not linked into this build);\n"
#endif
    "                       'stand-in': test replays taken at their word (tests only)\n"
    "  --turn-deadline S    seconds to play an open round before forfeiting (default 259200)\n"
    "  --queue-wait S       seconds in the random-opponent queue (default 60)\n"
    "  --invite-lifetime S  seconds an invite stays open (default 86400)\n"
    "  --rate-player R/B    requests per second and burst per player (default 20/40; 0: off)\n"
    "  --rate-address R/B   the same per address (default 100/200)\n"
    "  --rate-signup R/B    new players per second and burst per address (default 0.5/30)\n"
    "  --workers N          threads for store work and verification (default 8)\n"
    "  --io-threads N       network threads (default 2)\n"
    "  --db-connections N   PostgreSQL connections (default 8)\n"
    "  --sweep-ms MS        how often deadlines are checked (default 1000)\n"
    "  --sqlite-sync MODE   'normal' (default): a commit survives the service being killed;\n"
    "                       'full': also a power cut (a disk sync per commit, slower)\n";

// Exit status 2 marks a bad command line, where main returns 1 for a failed start. Being
// [[noreturn]] is what lets number() and rate() end without a return value.
[[noreturn]] void usage(const std::string& problem) {
    std::cerr << "pitcrew-server: " << problem << "\n" << kUsage;
    std::exit(2);
}

// The whole text must be the number: for "80x" stoll stops at 2 while the size is 3, so it is
// refused. Empty text and values too large for long long make stoll throw, and they end in the
// same message as a number outside min to max.
long long number(const std::string& option, const std::string& text, long long min, long long max) {
    try {
        std::size_t end = 0;
        const long long n = std::stoll(text, &end);
        if (end == text.size() && n >= min && n <= max) return n;
    } catch (const std::exception&) {
    }
    usage(option + " wants a whole number from " + std::to_string(min) + " to " +
          std::to_string(max));
}

// Splits at the first slash: "20/40" gives 20 per second with a burst of 40, and fractions such as
// "0.5/30" are accepted. A rate of zero or less, or a burst below 1, ends in usage().
Rate rate(const std::string& option, const std::string& text) {
    try {
        // Taken before the general form, whose check for a positive rate would refuse the zero
        // that turns a limit off.
        if (text == "0") return Rate{0, 0};
        const std::size_t slash = text.find('/');
        if (slash != std::string::npos) {
            const Rate r{std::stod(text.substr(0, slash)), std::stod(text.substr(slash + 1))};
            if (r.perSecond > 0 && r.burst >= 1) return r;
        }
    } catch (const std::exception&) {
    }
    usage(option + " wants RATE/BURST, for example 20/40, or 0");
}

// Without HOME the path starts at ".", so the database then depends on the working directory.
std::string defaultDatabase() {
    const char* home = std::getenv("HOME");
    const std::string base = home ? home : ".";
    return base + "/.local/share/pitcrew-server/pitcrew.sqlite";
}

}  // namespace

int main(int argc, char** argv) {
    InstanceOptions options;
    options.database = defaultDatabase();
    std::string verifierName = "game";
#ifdef PITCREW_SERVER_GAME_VERIFIER
    std::string assetDir = PITCREW_SERVER_ASSET_DIR;
#endif
    // Apart from --help, each option takes exactly one value, and the body moves i past it. An
    // option given twice keeps its last value, since later assignments overwrite earlier ones.
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::cout << kUsage;
            return 0;
        }
        // The last argument cannot have a value, and its name has not been looked at yet, hence a
        // message that covers both cases.
        if (i + 1 >= argc) usage("unknown option or missing value: " + option);
        const std::string value = argv[++i];
        if (option == "--address") {
            options.http.address = value;
        } else if (option == "--port") {
            // The range 0 to 65535 is what makes the narrowing cast lossless.
            options.http.port = static_cast<unsigned short>(number(option, value, 0, 65535));
        } else if (option == "--database") {
            options.database = value;
#ifdef PITCREW_SERVER_GAME_VERIFIER
        } else if (option == "--assets") {
            assetDir = value;
#endif
        } else if (option == "--site") {
            options.http.siteDir = value;
        } else if (option == "--public-url") {
            options.rules.publicUrl = value;
        } else if (option == "--verifier") {
            verifierName = value;
        } else if (option == "--turn-deadline") {
            // Seconds on the command line, milliseconds inside. The largest value, 31536000
            // seconds, becomes 31536000000, which needs more than 32 bits.
            options.rules.turnDeadlineMs = number(option, value, 1, 365LL * 86400) * 1000;
        } else if (option == "--queue-wait") {
            options.rules.queueWaitMs = number(option, value, 1, 86400) * 1000;
        } else if (option == "--invite-lifetime") {
            options.rules.inviteLifetimeMs = number(option, value, 1, 365LL * 86400) * 1000;
        } else if (option == "--rate-player") {
            options.limits.perPlayer = rate(option, value);
        } else if (option == "--rate-address") {
            options.limits.perAddress = rate(option, value);
        } else if (option == "--rate-signup") {
            options.limits.signupsPerAddress = rate(option, value);
        } else if (option == "--workers") {
            options.http.workerThreads = int(number(option, value, 1, 256));
        } else if (option == "--io-threads") {
            options.http.ioThreads = int(number(option, value, 1, 64));
        } else if (option == "--db-connections") {
            options.databaseConnections = int(number(option, value, 1, 256));
        } else if (option == "--sqlite-sync") {
            if (value != "normal" && value != "full") usage("--sqlite-sync is normal or full");
            options.sqliteFullSync = value == "full";
        } else if (option == "--sweep-ms") {
            options.sweepEvery = std::chrono::milliseconds(number(option, value, 10, 600000));
        } else {
            usage("unknown option " + option);
        }
    }

    // Declared before the Instance that is handed a reference to it, so it is destroyed after it.
    std::unique_ptr<ReplayVerifier> verifier;
    if (verifierName == "stand-in") {
        verifier = std::make_unique<StandInVerifier>();
    } else if (verifierName == "game") {
#ifdef PITCREW_SERVER_GAME_VERIFIER
        verifier = std::make_unique<GameVerifier>(assetDir);
#else
        usage("this build cannot play replays again: use --verifier stand-in (tests only)");
#endif
    } else {
        usage("unknown verifier " + verifierName);
    }

    // Signals are taken by this thread alone (sigwait), so every thread started below
    // inherits them blocked.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Has to come before instance.start(). A signal that arrives between here and sigwait stays
    // pending and is taken there, not lost.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);

    std::mutex logMutex;
    // One lock per line keeps lines from several threads whole. The mutex is captured by
    // reference, so it must outlive the Instance that logs through it.
    const auto log = [&logMutex](const std::string& line) {
        std::lock_guard<std::mutex> lock(logMutex);
        std::cerr << "pitcrew-server: " << line << std::endl;
    };
    try {
        // Text without "://" is taken as a file path, and its folder is created if needed. A bare
        // file name has an empty parent path, which create_directories must not be given.
        if (options.database.find("://") == std::string::npos) {
            const auto folder = std::filesystem::path(options.database).parent_path();
            if (!folder.empty()) std::filesystem::create_directories(folder);
        }
        Instance instance(options, *verifier, log);
        // The returned port is the one to print, because option 0 leaves the choice to the system.
        const unsigned short port = instance.start();
        std::cout << "pitcrew-server listening on http://" << options.http.address << ":" << port
                  << std::endl;
        int received = 0;
        // The main thread waits here for SIGINT or SIGTERM while the other threads serve.
        sigwait(&signals, &received);
        log("stopping");
        instance.stop();
    } catch (const std::exception& e) {
        log(std::string("cannot start: ") + e.what());
        return 1;
    }
    return 0;
}
