// Damaged files meet the real game: each gives one message that names the file and what is
// wrong with it, and the game either goes on with the documented default or stops with a
// non-zero exit. Never a crash, never a picture quietly wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "pitcrew_run.h"

namespace {

namespace fs = std::filesystem;
using reliability::linesOf;
using reliability::Outcome;
using reliability::PitcrewRun;

// Exit code expected for every row of kAssets, so it covers damaged sheets, fonts and pictures as
// well as missing ones.
constexpr int kMissingAssets = 3;
// Exit code of a run stopped by its script. A refused settings path also ends with 2, which that
// test writes out as a plain number.
constexpr int kBadScriptLine = 2;
// The saved value counted as a slot without a time. It has to equal what the game writes for such
// a slot, or the count of empty slots fails.
constexpr float kEmpty = 1000000.0f;

// Keeps the lines in their order. rfind with position 0 can match only at the start of a line, so
// a line that merely contains the word is left out. Callers check the size of the result to prove
// that a message came exactly once.
std::vector<std::string> linesStartingWith(const std::string& text, const std::string& start) {
    std::vector<std::string> out;
    for (const std::string& line : linesOf(text))
        if (line.rfind(start, 0) == 0) out.push_back(line);
    return out;
}

// Returns seven times, or an empty table when the file is not a JSON object or its flag is absent
// or false. Parsing runs with exceptions off, so broken text gives a discarded value instead of
// throwing.
std::vector<float> savedTable(const fs::path& settings) {
    const auto doc = nlohmann::json::parse(reliability::slurp(settings), nullptr, false);
    std::vector<float> table;
    // The object check must come first: value() throws on anything that is not an object, the
    // discarded result of a failed parse included.
    if (!doc.is_object() || !doc.value("bHasSavedRecords", false)) return table;
    // A missing key reads as -1, which breaks the ascending order the caller checks if it follows
    // a real time.
    for (int i = 0; i < 7; ++i) table.push_back(doc.value("bestTime" + std::to_string(i), -1.0f));
    return table;
}

// One damaged settings file and what has to follow from it. The time of the stop the bot plays is
// not part of `kept`; the test allows for it separately.
struct SettingsCase {
    const char* name;
    std::string contents;
    const char* says;  // in the one line about the file
    bool movedAside;
    std::vector<float> kept;  // best times that survive, in order
};

// Has to stand before kSettings, which calls substr on it while being initialised. Its first 40
// characters end right after "bestTime0": and the space, so the truncated row breaks off where a
// value is due.
const std::string kGood =
    R"({"bHasSavedRecords": true, "bestTime0": 41.25, "bestTime1": 48.5, "userName": "Ana"})";

// Damage to the whole file moves it aside and keeps no time. Damage to one key leaves the file in
// place and costs only that key, except for the flag: without a usable bHasSavedRecords even the
// valid 41.25 is dropped. The huge row holds 3 MiB of padding against a limit of 1 MiB.
const SettingsCase kSettings[] = {
    {"truncated", kGood.substr(0, 40), "not JSON", true, {}},
    {"not JSON", "{\"bHasSavedRecords\": true, \"bestTime0\": 41.25,, }\n", "not JSON", true, {}},
    {"not an object", "[41.25, 48.5]", "not a JSON object", true, {}},
    {"a key of the wrong type",
     R"({"bHasSavedRecords": true, "bestTime0": [41.25], "bestTime1": 48.5})",
     "key \"bestTime0\" holds a array",
     false,
     {48.5f}},
    {"a time that is text",
     R"({"bHasSavedRecords": true, "bestTime0": "fast", "bestTime1": 48.5})",
     "bestTime0 hold no time",
     false,
     {48.5f}},
    {"a flag that is text",
     R"({"bHasSavedRecords": "yes", "bestTime0": 41.25})",
     "\"bHasSavedRecords\" is not true or false",
     false,
     {}},
    {"huge", "{\"pad\": \"" + std::string(3 << 20, 'x') + "\"}", "larger than 1 MiB", true, {}},
};

// The bot then plays a whole stop on top of it, so the game has gone on and saved.
TEST(BadFiles, ADamagedSettingsFileIsNamedOnceAndTheGameGoesOnFromTheDefault) {
    for (const SettingsCase& c : kSettings) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so no settings file or .corrupt copy carries over from the
        // case before.
        PitcrewRun game;
        game.write("settings.json", c.contents);
        const Outcome r = game.run({"--autoplay", "1"});
        ASSERT_EQ(r.code, 0) << r.err << r.log;

        const auto said = linesStartingWith(r.log, "settings ");
        // Stops here on any other count, since said[0] is read next. Two complaints about one file
        // fail just as silence does.
        ASSERT_EQ(said.size(), 1u) << r.log;
        EXPECT_NE(said[0].find(game.settingsPath().string()), std::string::npos) << said[0];
        EXPECT_NE(said[0].find(c.says), std::string::npos) << said[0];
        // Checked both ways: a row with movedAside false also proves that no .corrupt file
        // appeared.
        EXPECT_EQ(fs::exists(game.settingsPath().string() + ".corrupt"), c.movedAside);

        // The stop's time joined what survived, and the file is whole.
        const std::vector<float> table = savedTable(game.settingsPath());
        // Seven entries need a readable object with the flag set, so this also shows that the game
        // saved after the damage.
        ASSERT_EQ(table.size(), 7u) << reliability::slurp(game.settingsPath());
        EXPECT_TRUE(std::is_sorted(table.begin(), table.end()));
        // Seven slots less one for the bot's stop leaves 6, less the times kept: one survivor
        // gives 5 empty slots, none gives 6. The subtraction is unsigned, so a row may keep at
        // most 6 times.
        EXPECT_EQ(std::count(table.begin(), table.end(), kEmpty), long(6 - c.kept.size()));
        // Exact comparison works because times such as 48.5 have an exact float value.
        for (float kept : c.kept)
            EXPECT_NE(std::find(table.begin(), table.end(), kept), table.end()) << kept;
    }
}

// What the player named with --settings was never a settings file: the game does not start
// on it, and it stays exactly as it was (not renamed to .corrupt, not written over).
TEST(BadFiles, ASettingsPathHoldingSomethingElseIsRefusedAndLeftAlone) {
    struct ForeignCase {
        const char* name;
        std::string contents;  // empty: a folder
        const char* says;
    };
    // Empty contents select the folder branch, so the program read for the first row must not come
    // back empty.
    const ForeignCase cases[] = {
        {"a program", reliability::slurp("/bin/true"),
         "a file that is no settings file of this game"},
        {"a user's text", "Shopping: milk, eggs\n", "a file that is no settings file of this game"},
        {"settings in another format", "bestTime0 = 41.25\n",
         "a file that is no settings file of this game"},
        {"a folder", "", "a folder, not a settings file"},
    };
    for (const ForeignCase& c : cases) {
        SCOPED_TRACE(c.name);
        PitcrewRun game;
        if (c.contents.empty())
            fs::create_directory(game.settingsPath());
        else
            game.write("settings.json", c.contents);
        const Outcome r = game.run({"--autoplay", "1"});
        EXPECT_EQ(r.code, 2);
        // `says` has to follow the path and " holds " directly, so the wording is checked together
        // with the path it is about.
        EXPECT_NE(r.err.find("pitcrew: the settings path " + game.settingsPath().string() +
                             " holds " + c.says),
                  std::string::npos)
            << r.err;
        EXPECT_TRUE(r.out.empty()) << "nothing ran: " << r.out;
        EXPECT_FALSE(fs::exists(game.settingsPath().string() + ".corrupt"));
        // A folder has no bytes to compare.
        if (!c.contents.empty()) {
            EXPECT_EQ(reliability::slurp(game.settingsPath()), c.contents);
        }
    }
}

// One way to damage a copy of the assets. `file` is the name the message must give, which for a
// missing page is the sheet or font that refers to it.
struct AssetCase {
    const char* name;
    const char* file;
    std::function<void(const fs::path& assets)> damage;
    const char* says;
};

// Changes the first match only. The assertion catches assets that no longer contain the expected
// text, but it returns from this helper alone; the test then goes on with an undamaged file.
void replaceIn(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = reliability::slurp(file);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    text.replace(at, from.size(), to);
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the game starts.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Reads everything before reopening the file, which empties it. A `keep` beyond the size leaves
// the content whole.
void truncate(const fs::path& file, std::size_t keep) {
    const std::string text = reliability::slurp(file);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text.substr(0, keep);
}

void overwrite(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Each row changes as little as its fault needs. In the glyph row a 9 goes in front of the
// existing x, so an x of 12 would become 912.
const AssetCase kAssets[] = {
    {"malformed sheet", "SP1.plist", [](const fs::path& a) { truncate(a / "SP1.plist", 500); },
     "not readable XML"},
    {"sheet naming a missing page", "SP1.plist",
     [](const fs::path& a) { replaceIn(a / "SP1.plist", ">SP1.png<", ">SP1-gone.png<"); },
     "SP1-gone.png is missing"},
    {"frame outside its page", "SP1.plist",
     [](const fs::path& a) { replaceIn(a / "SP1.plist", "{{144,2},", "{{4000,2},"); },
     "frames outside the"},
    {"malformed font", "QRN_Font.fnt",
     [](const fs::path& a) {
         overwrite(a / "QRN_Font.fnt", "info face=\"x\"\npage id=0 file=\"QRN_Font.png\"\n");
     },
     "no common line"},
    {"font naming a missing page", "QRN_Font.fnt",
     [](const fs::path& a) {
         replaceIn(a / "QRN_Font.fnt", "file=\"QRN_Font.png\"", "file=\"gone.png\"");
     },
     "gone.png is missing"},
    {"glyph outside its page", "QRN_Font.fnt",
     [](const fs::path& a) { replaceIn(a / "QRN_Font.fnt", "char id=49 x=", "char id=49 x=9"); },
     "glyphs outside the"},
    {"missing picture", "QRN_Bg2.png", [](const fs::path& a) { fs::remove(a / "QRN_Bg2.png"); },
     "missing in"},
    {"truncated picture", "SP1.png", [](const fs::path& a) { truncate(a / "SP1.png", 300); },
     "cannot load image"},
    {"pictures past the budget of a start", "big00.png",
     [](const fs::path& a) {
         // Headers alone, each declaring 4096 x 4096 (64 MiB decoded): twenty are 1280 MiB.
         const std::string header(
             "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x10\0\0\0\x10\0\x08\x06\0\0\0", 29);
         // Opened for appending, so the pictures already listed stay and the twenty new ones come
         // after them.
         std::ofstream manifest(a / "manifest.txt", std::ios::app);
         for (int i = 0; i < 20; ++i) {
             // Two digits, padded with zero: 0 gives big00.png and 19 gives big19.png.
             const std::string name =
                 std::string("big") + char('0' + i / 10) + char('0' + i % 10) + ".png";
             // The header contains zero bytes, which is why it is built with its length of 29; as
             // a plain C string it would end at the first of them.
             overwrite(a / name, header);
             manifest << "image " << name << "\n";
         }
     },
     "more than the 1024 MiB the game allows its pictures"},
    {"picture that is not one", "QRN_Bg2.png",
     [](const fs::path& a) { overwrite(a / "QRN_Bg2.png", "not a picture\n"); },
     "cannot load image"},
};

TEST(BadFiles, ADamagedAssetStopsTheGameBeforeItStartsNamingTheFile) {
    for (const AssetCase& c : kAssets) {
        SCOPED_TRACE(c.name);
        PitcrewRun game;
        // The damage is done to a copy in the run's own folder, so the assets the other tests
        // share stay whole.
        const fs::path assets = game.copyAssets();
        c.damage(assets);
        // The empty string is the standard input, given only to reach the parameter for the assets
        // folder.
        const Outcome r = game.run({"--frames", "600"}, "", assets);
        EXPECT_EQ(r.code, kMissingAssets) << r.err;
        const auto said = linesStartingWith(r.err, "pitcrew: ");
        ASSERT_EQ(said.size(), 1u) << r.err;
        // The first line under the heading names the file and says what is wrong with it.
        const auto lines = linesOf(r.err.substr(r.err.find(said[0])));
        // The next check reads lines[1], so a heading with nothing under it has to stop the test
        // here.
        ASSERT_GE(lines.size(), 2u) << r.err;
        EXPECT_NE(lines[1].find(c.file), std::string::npos) << r.err;
        // The reason may stand in the heading or in the line below it, so both are searched as one
        // text.
        EXPECT_NE((said[0] + lines[1]).find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("or pass --assets DIR"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << "nothing ran: " << r.out;
        EXPECT_FALSE(fs::exists(game.settingsPath())) << "nothing was saved";
    }
}

struct ScriptCase {
    std::string line;
    const char* says;
};

// The numbers sit just past what can be held or allowed: 1e39 is above the largest float, about
// 3.4e38, and 99999999999 does not fit in 32 bits. The two long words lie on either side of the
// 65536 byte bound: 60000 is still read as a command, 100000 is refused for its length.
const ScriptCase kScripts[] = {
    {"tap 480 1e39", "expected a number for Y"},
    {"tap 480 nan", "expected a number for Y"},
    {"down -1 480 320", "expected a whole number >= 0 for ID"},
    {"frames 99999999999", "expected a whole number >= 0 for N"},
    {"drag 1 2 3 4 0", "expected a whole number >= 1 for STEPS"},
    {"wait -2", "expected a number >= 0 for SECONDS"},
    {"tap 1 2 3", "expected \"tap X Y\", got 3 value(s)"},
    {"shot picture.jpg", "expected a file name ending in .png"},
    {"shot /no/such/folder/x.png", "cannot save the shot /no/such/folder/x.png"},
    {"turn [\"a\", 2]", "turn: expected a JSON array of 15 strings"},
    {"turn [\"a\"", "turn: not valid JSON"},
    {"\xff\xfe tap 1 2", "unknown command"},
    {std::string(60000, 'x'), "unknown command"},
    {std::string(100000, 'x'), "a line longer than 65536 bytes"},
};

TEST(BadFiles, ABadScriptLineStopsTheRunWithItsNumberAndWhatWasExpected) {
    for (const ScriptCase& c : kScripts) {
        SCOPED_TRACE(c.line.substr(0, 40));
        PitcrewRun game;
        // The bad line is always the third. The `state` after it would print a second line if the
        // run went on, which the count of output lines would show.
        const Outcome r = game.run({"--script", "-"}, "state\nframes 2\n" + c.line + "\nstate\n");
        EXPECT_EQ(r.code, kBadScriptLine) << r.err;
        const auto said = linesStartingWith(r.err, "script:");
        ASSERT_EQ(said.size(), 1u) << r.err;
        EXPECT_EQ(said[0].rfind("script:3: ", 0), 0u) << said[0];
        EXPECT_NE(said[0].find(c.says), std::string::npos) << said[0].substr(0, 200);
        EXPECT_LT(said[0].size(), 300u) << "a long word is echoed cut";
        EXPECT_EQ(linesOf(r.out).size(), 1u) << "only the state before the bad line";
    }
}

// `cat /dev/zero | pitcrew --headless --script -`: a stream that never ends a line is refused
// once the line passes the bound, instead of being gathered in memory until the machine runs out.
TEST(BadFiles, AScriptWithoutLineEndsStopsAtTheLineBound) {
    PitcrewRun game;
    const Outcome r = game.run({"--script", "-"}, "state\n" + std::string(3 << 20, '\0'));
    EXPECT_EQ(r.code, kBadScriptLine) << r.err.substr(0, 200);
    const auto said = linesStartingWith(r.err, "script:");
    ASSERT_EQ(said.size(), 1u) << r.err.substr(0, 200);
    // Compared as a whole, so none of the zero bytes may be echoed in the message.
    EXPECT_EQ(said[0], "script:2: a line longer than 65536 bytes");
}

}  // namespace
