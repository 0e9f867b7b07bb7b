// Runs the real pitcrew executable the way scripts and tools do.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"

namespace {

namespace fs = std::filesystem;

// One finished run of the game. The two streams are kept apart because tests count the lines of
// `out`, while messages are looked for in `err`.
struct Result {
    int code = -1;
    std::string out, err;
};

// Binary mode hands the bytes over unchanged, which the PNG test relies on. A file that cannot be
// opened gives an empty string and no error, so a test that expects empty contents has to check
// first that the file exists.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// getline drops the newline, and a final newline adds no empty entry: "a\nb\n" gives 2 lines and
// empty text gives 0, so the size can be compared directly with the number of answers expected. An
// empty line in the middle does count.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Gives each test a fresh folder for its settings, scripts and error output. Runs within one test
// share that folder, so a later run meets the settings an earlier one saved.
class PitcrewBinary : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/pitcrew-host-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Puts the options common to the headless runs ahead of `more`. The settings path lies in the
    // test's folder, where the autoplay tests read the saved records back.
    std::vector<std::string> headless(const std::vector<std::string>& more) const {
        std::vector<std::string> args{"--headless", "--settings", (dir_ / "settings.json").string(),
                                      "--assets", PITCREW_TEST_ASSET_DIR};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    fs::path write(const std::string& name, const std::string& text) const {
        fs::path p = dir_ / name;
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the path is handed to a child. Text with NUL bytes is written at its full length. A
        // `name` with a folder in it needs that folder to exist already.
        std::ofstream(p) << text;
        return p;
    }

    // Runs pitcrew with no display and dummy SDL devices; `stdinText` is its whole input.
    Result run(const std::vector<std::string>& args, const std::string& stdinText = "") const {
        // The program's own path goes first, as argv[0]; the caller's `args` hold just the
        // options.
        std::vector<std::string> argv{PITCREW_TEST_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        ChildEnvironment environment = headlessEnvironment();
        environment.fileSizeLimit = fileSizeLimit_;
        ProcessResult r = runToEnd(argv, stdinText, environment, (dir_ / "stderr.txt").string());
        return Result{r.code, r.out, r.err};
    }

    fs::path dir_;
    // GoogleTest builds a new fixture object for each test, so a limit set in one test does not
    // carry over to the next.
    std::uint64_t fileSizeLimit_ = 0;  // bytes any one file may grow to in the child; 0: no limit
};

// A bad line ends the run with code 2, after the lines before it have been carried out. Comments
// and blank lines count towards the number reported: in the first script `tap 1` comes after a
// command, a comment and a blank line, hence script:4.
TEST_F(PitcrewBinary, ABadLineStopsTheScriptWithItsLineNumber) {
    using namespace std::string_literals;
    const struct {
        // A std::string and not a char pointer, since two scripts hold a NUL byte. Their `s`
        // suffix keeps the full length; without it the text would stop at the NUL and the case
        // would test a shorter script.
        std::string script;
        const char* message;
        std::size_t stateLinesBefore;
    } cases[] = {
        {"frames 1\n# a comment\n\ntap 1\n", "script:4: expected \"tap X Y\", got 1 value(s)\n", 0},
        {"state\nfly 1 2\nstate\n", "script:2: unknown command \"fly\"", 1},
        {"state\nstate\nwait x\n", "script:3: expected a number for SECONDS", 2},
        {"turn {}\n", "script:1: turn: ", 0},
        {"state\nturn  \n", "script:2: expected \"turn JSON\" with a JSON array after turn", 1},
        // A NUL inside a line would end each word early.
        {"state\ntap 48\0"s
         "99 320\nstate\n",
         "script:2: a NUL byte in the line", 1},
        {"shot x.png\0.txt\n"s, "script:1: a NUL byte in the line", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Result r = run(headless({"--script", write("bad.txt", c.script).string()}));
        EXPECT_FALSE(fs::exists(dir_ / "x.png"));
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(lines(r.out).size(), c.stateLinesBefore);
    }
}

TEST_F(PitcrewBinary, StateLinesAreTheOnlyOutputAndParseAsJson) {
    const std::string script = "state\nframes 30\ntap 480 320\ndrag 100 100 300 200 4\nstate\n";
    // The same script must give the same kind of output from a file and through a pipe.
    for (bool fromStdin : {false, true}) {
        SCOPED_TRACE(fromStdin ? "stdin" : "file");
        Result r = fromStdin ? run(headless({"--script", "-"}), script)
                             : run(headless({"--script", write("s.txt", script).string()}));
        EXPECT_EQ(r.code, 0) << r.err;
        std::vector<std::string> out = lines(r.out);
        // The script has five commands, two of them `state`; a third line would mean that another
        // command, or a log message, wrote to standard output.
        ASSERT_EQ(out.size(), 2u) << r.out;
        for (const std::string& line : out) {
            // With exceptions turned off, bad JSON comes back as a discarded value, so the failure
            // can print the line in question.
            nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            ASSERT_FALSE(j.is_discarded()) << line;
            EXPECT_TRUE(j.is_object()) << line;
        }
    }
}

TEST_F(PitcrewBinary, StandardInputIsAnsweredAsItArrives) {
    std::vector<std::string> argv{PITCREW_TEST_BINARY};
    for (const std::string& a : headless({"--script", "-"})) argv.push_back(a);
    ChildProcess game(argv, headlessEnvironment(), "/dev/null");
    // Each answer is read while the input is still open, so it cannot wait for the end.
    for (int i = 0; i < 2; ++i) {
        game.send("frames 2");
        game.send("state");
        // A game that collected its answers until the input ended would leave this read waiting.
        // An empty line is not valid JSON, so a game that has already ended its output fails here
        // too.
        EXPECT_TRUE(nlohmann::json::accept(game.readLine()));
    }
    // Closing the input is a normal end of a script, not an error.
    EXPECT_EQ(game.finish(), 0);
}

TEST_F(PitcrewBinary, ScriptTouchesArriveLikeFingersAtDesignPoints) {
    // The test scene's button sits at (672, 352) and renames the label below it.
    const struct {
        const char* gesture;
        const char* label;
    } cases[] = {
        {"tap 672 352", "Tapped 1x"},
        {"tap 672 352\ntap 700 330", "Tapped 2x"},
        {"tap 100 100", "Tap the button"},
        {"drag 672 352 100 100 5", "Tap the button"},  // slid off before the release
        {"drag 660 340 680 360 3", "Tapped 1x"},
        {"down 4 672 352\nframes 1\nup 4 672 352", "Tapped 1x"},
        {"down 0 672 352\ncancel\nup 0 672 352", "Tap the button"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gesture);
        // The frame before the gesture lets the scene come up, and the one after it gives the game
        // a step before the state is asked for.
        const std::string script = std::string("frames 1\n") + c.gesture + "\nframes 1\nstate\n";
        Result r = run(headless({"--test-scene", "--script", write("t.txt", script).string()}));
        ASSERT_EQ(r.code, 0) << r.err;
        // The whole output is parsed as one value, which works because the script asks for the
        // state once; a second line would make the parse fail.
        nlohmann::json state = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_TRUE(state.is_object()) << r.out;
        std::vector<std::string> texts;
        for (const auto& label : state.value("labels", nlohmann::json::array())) {
            texts.push_back(label.value("text", ""));
        }
        // The expected text may be on any label in the list, so the test does not depend on their
        // order.
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.label), texts.end()) << r.out;
    }
}

TEST_F(PitcrewBinary, BackgroundPausesTheGameUntilForeground) {
    Result r = run(headless({"--script", write("bg.txt",
                                               "frames 5\nbackground\nframes 5\nstate\n"
                                               "foreground\nframes 5\nstate\n")
                                             .string()}));
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> out = lines(r.out);
    ASSERT_EQ(out.size(), 2u);
    nlohmann::json away = nlohmann::json::parse(out[0]), back = nlohmann::json::parse(out[1]);
    // The fallback given to value() is the opposite of what is expected, here and on the next
    // line, so a missing `paused` key fails the test instead of passing it.
    EXPECT_EQ(away.value("paused", false), true);
    EXPECT_EQ(back.value("paused", true), false);
    // Shows that the clock runs again after `foreground`. If `time` were missing from both
    // answers, 0 would be compared with 0 and the check would fail.
    EXPECT_GT(back.value("time", 0.0), away.value("time", 0.0));
}

TEST_F(PitcrewBinary, ShotWritesA960x640Png) {
    const fs::path png = dir_ / "splash.png";
    Result r = run(
        headless({"--script", write("s.txt", "frames 10\nshot " + png.string() + "\n").string()}));
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string bytes = slurp(png);
    // A PNG opens with an 8-byte signature, then the first chunk's 4-byte length and 4-byte type,
    // then width and height of 4 bytes each. That puts the width at 16 and the height at 20, and
    // 24 bytes are needed to read both.
    ASSERT_GE(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // PNG numbers have their highest byte first. Each char goes through uint8_t because a signed
    // char of 0x80 or more would otherwise spread its sign over the upper bits. The bytes 00 00 03
    // C0 give 3 * 256 + 192 = 960.
    auto be32 = [&](std::size_t at) {
        return (std::uint32_t(std::uint8_t(bytes[at])) << 24) |
               (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16) |
               (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint8_t(bytes[at + 3]);
    };
    EXPECT_EQ(be32(16), 960u);
    EXPECT_EQ(be32(20), 640u);
}

TEST_F(PitcrewBinary, AShotNotWrittenWholeIsAnErrorAndLeavesNoFile) {
    const fs::path png = dir_ / "splash.png";
    // Low enough that the write breaks off partway, after the file has been started.
    fileSizeLimit_ = 32 * 1024;  // the shot is about three times that
    Result r = run(
        headless({"--script", write("s.txt", "frames 10\nshot " + png.string() + "\n").string()}));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("script:2: cannot save the shot " + png.string()), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(png));
    // The shot's folder is this test's folder, so a half-written temporary file beside the target
    // would show up here.
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << entry.path();
}

// The quote page's opener gets none of the game's standard streams: what it prints does not
// reach the state lines, and it cannot read the script's commands.
TEST_F(PitcrewBinary, TheQuoteOpenerLeavesTheScriptAndItsStateLinesAlone) {
    const fs::path bin = dir_ / "bin", heard = dir_ / "opener-heard.txt";
    fs::create_directories(bin);
    write("bin/xdg-open", "#!/bin/sh\necho 'opener chatter'\necho 'opener error' >&2\ncat > '" +
                              heard.string() + "'\n");
    // Without the execute permission the search along PATH would pass this file over.
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Changed in the test's own process so that the child inherits it. The folder comes first, so
    // this opener is found ahead of one installed on the machine.
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    // The main menu's quote button, then more commands on the same standard input.
    Result r = run(headless({"--script", "-"}), "wait 6\ntap 482 132\nframes 30\nstate\nstate\n");
    // Put back before the first ASSERT, which could leave the test early with the changed PATH
    // still in place.
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> out = lines(r.out);
    // Both `state` commands come after the tap that starts the opener, so two answers show that
    // neither was swallowed.
    ASSERT_EQ(out.size(), 2u) << r.out;
    for (const std::string& line : out) EXPECT_EQ(line.front(), '{') << line;
    EXPECT_EQ(r.err.find("opener"), std::string::npos) << r.err;
    // The opener may still be starting when the game has ended, so this waits up to 200 * 10 ms =
    // 2 seconds. The shell creates the file as it sets up `cat`, even if nothing is ever copied.
    for (int i = 0; i < 200 && !fs::exists(heard); ++i) usleep(10000);
    // Has to come before the contents are compared: a missing file also reads as empty and would
    // pass that check.
    ASSERT_TRUE(fs::exists(heard)) << "the opener did not run";
    EXPECT_EQ(slurp(heard), "") << "the opener read the script";
}

// On Linux a folder can be opened for reading and fails only at the read itself, so a successful
// open is not enough to accept a script.
TEST_F(PitcrewBinary, AFolderIsNoScript) {
    Result r = run(headless({"--script", dir_.string()}));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("pitcrew: cannot read the script " + dir_.string()), std::string::npos)
        << r.err;
}

TEST_F(PitcrewBinary, MissingAssetsAreNamedBeforeAnythingStarts) {
    const fs::path empty = dir_ / "empty", partial = dir_ / "partial";
    fs::create_directories(empty);
    fs::create_directories(partial);
    // Lists one file that is there and two that are not; the present one must stay out of the
    // message.
    std::ofstream(partial / "manifest.txt") << "image here.png\nimage gone.png\nfont gone.fnt\n";
    std::ofstream(partial / "here.png") << "x";
    const struct {
        fs::path dir;
        std::vector<std::string> named;
    } cases[] = {
        // The game's own list: every file it needs is named, manifest or not.
        {empty, {"imStock2.png", "QRN_Font.fnt"}},
        {partial, {"gone.png", "gone.fnt", "imStock2.png"}},
    };
    for (const auto& c : cases) {
        // Code 3 is expected with and without --headless: the asset check comes before the search
        // for a display, which would end the run with code 1.
        for (bool headlessMode : {true, false}) {
            std::vector<std::string> args{"--assets", c.dir.string(), "--settings",
                                          (dir_ / "s.json").string()};
            if (headlessMode) args.push_back("--headless");
            Result r = run(args);
            EXPECT_EQ(r.code, 3);
            for (const std::string& name : c.named) {
                EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
            }
            EXPECT_EQ(r.err.find("here.png\n"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("run the build (cmake --build "), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("or pass --assets DIR"), std::string::npos) << r.err;
            // No settings file appears, so the run stopped before it saved anything.
            EXPECT_FALSE(fs::exists(dir_ / "s.json"));
        }
    }
}

// The manifest in the asset folder can add to the check, never switch it off: with it empty,
// damaged or gone, a damaged picture the game needs is still found.
TEST_F(PitcrewBinary, AnEmptyOrDamagedManifestDoesNotSwitchTheCheckOff) {
    const struct {
        const char* name;
        const char* manifest;  // null: no manifest at all
    } cases[] = {{"empty", ""}, {"damaged", "\x01\x02 not a manifest\n"}, {"gone", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path assets = dir_ / c.name;
        fs::copy(PITCREW_TEST_ASSET_DIR, assets, fs::copy_options::recursive);
        // An empty text writes an empty manifest, while null removes the copied one; these are two
        // separate cases.
        if (c.manifest)
            std::ofstream(assets / "manifest.txt") << c.manifest;
        else
            fs::remove(assets / "manifest.txt");
        const std::vector<std::string> args{"--headless",
                                            "--frames",
                                            "1",
                                            "--assets",
                                            assets.string(),
                                            "--settings",
                                            (dir_ / "s.json").string()};
        // The run on undamaged files comes first, so the code 3 below can only come from the
        // picture that is cut short.
        EXPECT_EQ(run(args).code, 0) << "an intact folder needs no manifest";
        // The file keeps its name and still has 40 bytes, so checking that it exists and is not
        // empty would miss the damage.
        fs::resize_file(assets / "imgSPTire.png", 40);
        const Result r = run(args);
        EXPECT_EQ(r.code, 3);
        EXPECT_NE(r.err.find("imgSPTire.png"), std::string::npos) << r.err;
    }
}

TEST_F(PitcrewBinary, CommandLineProblemsGetOneClearMessage) {
    // Code 1 stands for a missing display and code 2 for a bad command line. `--fly` is given
    // without --headless and still ends with 2, so options are judged before a display is looked
    // for.
    const struct {
        std::vector<std::string> args;
        int code;
        const char* message;
    } cases[] = {
        {{"--settings", (dir_ / "s.json").string(), "--assets", PITCREW_TEST_ASSET_DIR},
         1,
         "pitcrew: no display found; run headless with --headless [--script FILE | --script - | "
         "--autoplay N]\n"},
        {{"--fly"}, 2, "pitcrew: unknown option \"--fly\"\n"},
        {{"--frames", "many"}, 2, "pitcrew: --frames needs a whole number, got \"many\"\n"},
        {headless({"--autoplay", "0"}), 2, "pitcrew: --autoplay needs 1 or more stops, got 0\n"},
        {headless({"--script", (dir_ / "none.txt").string()}), 2, "cannot read the script"},
        {headless({"--autoplay", "1", "--drill", "wheel"}), 2,
         "pitcrew: --drill needs jack, gas or tire, got \"wheel\"\n"},
        {headless({"--drill", "jack"}), 2, "pitcrew: --drill goes with --autoplay N\n"},
        {headless({"--server", "ftp://x"}), 2,
         "pitcrew: --server needs an http:// or https:// address, got \"ftp://x\"\n"},
        {headless({"--server", "http://x", "--join", "K7Q2Z0"}), 2,
         "pitcrew: --join needs a six-character invite code, got \"K7Q2Z0\"\n"},
        {headless({"--join", "k7q2zp"}), 2,
         "pitcrew: --join goes with --server: an invite lives on a match service\n"},
    };
    for (const auto& c : cases) {
        Result r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

}  // namespace

namespace {

TEST_F(PitcrewBinary, AutoplayBotPlaysWholeStopsAndTheTableKeepsThem) {
    const fs::path shot = dir_ / "results.png";
    Result r = run(headless({"--autoplay", "2", "--shot", shot.string()}));
    ASSERT_EQ(r.code, 0) << r.err;

    // One line a stop, with its seven times, the total first.
    std::vector<std::string> out = lines(r.out);
    ASSERT_EQ(out.size(), 2u) << r.out;
    for (const std::string& line : out) {
        for (const char* name :
             {"total", "first side", "second side", "lug nuts", "jack", "gas", "reaction"})
            EXPECT_NE(line.find(name), std::string::npos) << line;
    }
    EXPECT_TRUE(fs::exists(shot));

    // A quick player needs two five-second fills, so no stop can be shorter than ten
    // seconds; a bot that got through in a fraction of that skipped a job.
    nlohmann::json saved = nlohmann::json::parse(slurp(dir_ / "settings.json"));
    EXPECT_EQ(saved["bHasSavedRecords"], true);
    const float best = saved["bestTime0"].get<float>(), second = saved["bestTime1"].get<float>();
    EXPECT_GT(best, 10.0f);
    EXPECT_LT(best, 30.0f);
    EXPECT_LE(best, second);
    // Two stops fill two places of the table, and the third keeps the value that marks an empty
    // place. A float holds 1000000 exactly, so an exact comparison works.
    EXPECT_EQ(saved["bestTime2"].get<float>(), 1000000.0f);
}

TEST_F(PitcrewBinary, AutoplayPlaysEachDrillAndKeepsItsBestApart) {
    for (const char* drill : {"jack", "gas", "tire"}) {
        SCOPED_TRACE(drill);
        // Without this, the records of the drill before would still be in the file, and the checks
        // below would no longer speak for this drill alone.
        fs::remove(dir_ / "settings.json");
        Result r = run(headless({"--autoplay", "2", "--drill", drill}));
        ASSERT_EQ(r.code, 0) << r.err;
        const std::vector<std::string> out = lines(r.out);
        ASSERT_EQ(out.size(), 2u) << r.out;
        // rfind with position 0 can match only at the start, so this asks whether the line begins
        // with the text.
        EXPECT_EQ(out[0].rfind(std::string("drill ") + drill + " 1: time ", 0), 0u) << out[0];
        // The bot plays the same way twice (the second run straight after Retry, with no
        // drive-in): the second run equals the best.
        EXPECT_NE(out[1].find("equals your best"), std::string::npos) << out[1];

        nlohmann::json saved = nlohmann::json::parse(slurp(dir_ / "settings.json"));
        // Builds the settings key with the drill's first letter in upper case: "jack" gives
        // "drillJackBest", and the place number is added below, as in "drillJackBest0".
        std::string key =
            std::string("drill") + char(std::toupper(drill[0])) + (drill + 1) + "Best";
        EXPECT_LT(saved[key + "0"].get<float>(), 1000000.0f) << key;
        // Two equal times take two places in the table; the second is not dropped as a duplicate.
        EXPECT_EQ(saved[key + "0"], saved[key + "1"]);
        EXPECT_FALSE(saved.contains("bestTime0")) << "a drill entered the table of stops";
    }
}

}  // namespace

namespace {

TEST_F(PitcrewBinary, AFileDamagedAfterAGoodStartIsStillCaught) {
    const fs::path assets = dir_ / "assets";
    fs::copy(PITCREW_TEST_ASSET_DIR, assets, fs::copy_options::recursive);
    // Both starts use the same settings and asset paths, so the second one meets whatever the
    // first one remembered.
    auto runWith = [&] {
        return run({"--headless", "--frames", "1", "--settings", (dir_ / "s.json").string(),
                    "--assets", assets.string()});
    };
    ASSERT_EQ(runWith().code, 0);  // verified once: later starts skip the decoding

    // Same name, same size, new contents: the start after it must look again.
    const fs::path picture = assets / "imLoading.png";
    // Read before the file is opened for writing, because opening with trunc empties it at once.
    const auto size = fs::file_size(picture);
    std::ofstream(picture, std::ios::binary | std::ios::trunc) << std::string(size, 'x');
    Result r = runWith();
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("imLoading.png"), std::string::npos) << r.err;
}

}  // namespace

// The bot's stop is kept as the best replay; --verify re-runs it and answers by exit code.
TEST_F(PitcrewBinary, VerifyRerunsTheBestStopsReplayAndRefusesWhatItCannotProve) {
    // Playing one stop with the bot leaves a genuine replay in the `replays` folder beside the
    // settings file; the altered cases below are made from it.
    Result played = run(headless({"--autoplay", "1"}));
    ASSERT_EQ(played.code, 0) << played.err;
    const fs::path best = dir_ / "replays" / "best-stop.replay";
    ASSERT_TRUE(fs::exists(best));
    const std::string text = slurp(best);
    // Swaps the lines that begin with `prefix` and copies the rest, so each forged replay differs
    // from the real one in a single respect. The space at the end of "times " and "build " makes
    // the whole first word match.
    auto replaced = [&](const std::string& prefix, const std::string& line) {
        std::string out;
        for (const std::string& l : lines(text)) out += (l.rfind(prefix, 0) == 0 ? line : l) + "\n";
        return out;
    };
    // The exit code tells the outcomes apart: 0 for a match, 1 for a different result, 5 for a
    // replay from another build and 6 for a file that is no replay.
    const struct {
        const char* name;
        std::string replay;
        int code;
        const char* says;
    } cases[] = {
        {"as recorded", text, 0, ": equal\n"},
        {"a faster time claimed", replaced("times ", "times 1 1 0 0 0 0 0"), 1, "DIFFERENT"},
        {"another build", replaced("build ", "build 0-000000000000"), 5, "recorded by build 0-"},
        {"not a replay", "hello\n", 6, "not a pitcrew replay"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Result r = run(
            {"--verify", write("r.replay", c.replay).string(), "--assets", PITCREW_TEST_ASSET_DIR});
        EXPECT_EQ(r.code, c.code) << r.out << r.err;
        // The two streams are searched together, so the test does not fix which of them carries
        // the verdict.
        EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.out << r.err;
    }
}
