// What outsiders can put in front of the game: the address the quote button opens, the
// analytics key of the build, and the names and scores the Java side sends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/analytics_session.h"
#include "app/build_settings.h"
#include "app/state_report.h"
#include "engine/engine.h"
#include "jni/java_text.h"
#include "multiplayer/multiplayer_screen.h"
#include "multiplayer/turn_state.h"
#include "multiplayer/turn_state_intake.h"
#include "pitcrew_run.h"
#include "shell_fixture.h"
#include "state/shared_class.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// --------------------------------------------------------------------------- the quote page

// A stand-in for the desktop's opener, first on the search path: it writes the arguments it
// was given, one a line, where the test can read them.
class FakeOpener : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::setUrlOpener({});  // the real path: posix_spawnp of xdg-open
        char pattern[] = "/tmp/pitcrew-opener-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        fs::create_directories(dir_ / "bin");
        const fs::path opener = dir_ / "bin" / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > "
                              << (dir_ / "args.tmp") << "\nmv " << (dir_ / "args.tmp") << " "
                              << (dir_ / "args") << "\n";
        fs::permissions(opener, fs::perms::owner_all);
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", ((dir_ / "bin").string() + ":" + oldPath_).c_str(), 1);
        // The opener is no program of ours: it gets no sanitizer runtime.
        unsetenv("LD_PRELOAD");
        oldCwd_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(oldCwd_);
        setenv("PATH", oldPath_.c_str(), 1);
        fs::remove_all(dir_);
    }
    // What the opener was given; empty if it did not run within a few seconds.
    std::string argumentsGiven() const {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fs::exists(dir_ / "args") && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return reliability::slurp(dir_ / "args");
    }

    fs::path dir_, oldCwd_;
    std::string oldPath_;
};

TEST_F(FakeOpener, AnAddressReachesTheOpenerAsOneArgumentAndNoShellReadsIt) {
    const std::string url = "https://example.com/q?a=1&b=$(touch${IFS}pwned)`touch${IFS}x`;id|x";
    ASSERT_TRUE(engine::isOpenableUrl(url));
    ASSERT_TRUE(engine::openURL(url));
    EXPECT_EQ(argumentsGiven(), url + "\n");
    EXPECT_FALSE(fs::exists(dir_ / "pwned"));
    EXPECT_FALSE(fs::exists(dir_ / "x"));
}

TEST_F(FakeOpener, OtherSchemesNeverReachTheOpener) {
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "-x http://a.b",
                            "http://a.b/\n--help", "ssh://host", "mailto:a@b.c"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(engine::openURL(url));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(dir_ / "args"));
}

TEST(QuotePage, TheBuildsAddressIsAnHttpAddress) {
    const std::string url = pitcrew::buildQuoteUrl();
    EXPECT_TRUE(engine::isOpenableUrl(url)) << url;
    EXPECT_TRUE(url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) << url;
}

// --------------------------------------------------------------------------- secrets

TEST(Secrets, AWellFormedAnalyticsKeyNeverReachesTheLog) {
    const std::string key = "Q7ZP3K9W2M5X8C4V6B1N";
    ASSERT_TRUE(pitcrew::isWellFormedAnalyticsKey(key));
    std::string written;
    engine::LogSink old = engine::setLogSink([&](const std::string& l) { written += l + "\n"; });
    engine::LogSink oldTrace = engine::setTraceSink([&](const std::string& t) { written += t; });
    engine::Analytics::setInstance(std::make_unique<engine::LoggingAnalytics>());
    pitcrew::startAnalyticsSession(key);
    engine::Analytics::instance().logEvent("startgame", true);
    engine::Analytics::instance().endSession();
    engine::setTraceSink(std::move(oldTrace));
    engine::setLogSink(std::move(old));
    EXPECT_NE(written.find("startSession"), std::string::npos) << written;
    for (std::size_t i = 0; i + 6 <= key.size(); ++i)
        EXPECT_EQ(written.find(key.substr(i, 6)), std::string::npos) << written;
}

// Twenty capitals and digits in a row, the shape of an analytics key.
bool hasKeyShapedRun(const std::string& text) {
    int run = 0;
    for (char c : text) {
        run = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? run + 1 : 0;
        if (run == 20) return true;
    }
    return false;
}

// A whole stop through the real binary: nothing in its log or output looks like a key.
TEST(Secrets, AWholeStopLogsNothingShapedLikeAKey) {
    reliability::PitcrewRun game;
    const reliability::Outcome r = game.run({"--autoplay", "1"});
    ASSERT_EQ(r.code, 0) << r.err;
    for (const std::string* text : {&r.log, &r.out, &r.err})
        EXPECT_FALSE(hasKeyShapedRun(*text)) << *text;
}

// --------------------------------------------------------------------------- Java's text

// What a Java side might send as a name.
const std::string kHostile[] = {
    "%s%n%x%p%%",
    "quote\" backslash\\ 'single'",
    "line one\nline two\r\n\tend",
    "\"}], {\"oppName\": \"injected\"",
    "not UTF-8 \xFF\xFE\xC0\x80",
    "surrogate \xED\xA0\xBD\xED\xB8\x80 as modified UTF-8",
    "Zo\xC3\xAB \xF0\x9F\x98\x80",
    std::string(2000, 'W'),
};

class JavaTextInGame : public ShellTest {};

TEST_F(JavaTextInGame, NamesAreShownStoredAndLoggedAsTheTextTheyAre) {
    for (const std::string& name : kHostile) {
        SCOPED_TRACE(name.substr(0, 40));
        // What the screen can show: valid text, cut to 64 characters.
        const std::string text = pitcrew::boundedText(pitcrew::validUtf8(name));
        start(QRN_Multiplayer::scene());
        pitcrew::TurnState state(pitcrew::kTurnStateSize, "0");
        state[pitcrew::kTurnOwnId] = state[pitcrew::kTurnHolderId] = name;
        state[pitcrew::kTurnOpponentId] = "sam";
        state[pitcrew::kTurnOwnName] = name;
        state[pitcrew::kTurnOpponentName] = "Sam";
        logLines_.clear();
        std::thread([&state] { pitcrew::deliverTurnState(state); }).join();
        runFrames(1);

        // Shown: the label holds the text, and the state line can carry it.
        json shown;
        screen<QRN_Multiplayer>()->describeState(shown);
        EXPECT_EQ(shown["multiplayer"]["ownName"], text);
        EXPECT_TRUE(shown["multiplayer"]["pitNowVisible"]) << "the same id is the same turn";
        EXPECT_NO_THROW(pitcrew::describeState().dump());

        // Stored: the file is JSON and reads back the same text.
        ASSERT_TRUE(engine::Settings::instance().flush());
        const json file = json::parse(reliability::slurp(settingsPath_), nullptr, false);
        ASSERT_TRUE(file.is_object());
        EXPECT_EQ(file.value("userName", ""), text);
        engine::Settings::instance().open(settingsPath_);
        EXPECT_EQ(engine::Settings::instance().getString("userName"), text);

        // Logged: one line, the directives printed, not followed.
        const std::string line = "usr = " + pitcrew::forLog(text);
        EXPECT_TRUE(logged(line)) << line;
        for (const std::string& l : logLines_) EXPECT_EQ(l.find('\n'), std::string::npos) << l;
    }
}

TEST(JavaText, UnitsFromJavaBecomeUtf8) {
    const struct {
        std::u16string units;
        std::string utf8;
    } cases[] = {
        {u"Ana", "Ana"},
        {u"Zo\u00EB", "Zo\xC3\xAB"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},  // a surrogate pair becomes one character
        {std::u16string(1, char16_t(0xD83D)) + u"x", "\xEF\xBF\xBDx"},  // lone high
        {std::u16string(1, char16_t(0xDE00)), "\xEF\xBF\xBD"},          // lone low
        {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        {u"%s%n\"\n", "%s%n\"\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pitcrew::jni::utf8FromUtf16(c.units.data(), c.units.size()), c.utf8);
        // The exact form the turn-state intake compares ids in gives the same text once made
        // valid, and tells two different lone surrogates apart.
        const std::string exact = pitcrew::jni::exactFromUtf16(c.units.data(), c.units.size());
        EXPECT_EQ(pitcrew::validUtf8(exact), c.utf8);
    }
    const char16_t d800 = 0xD800, d801 = 0xD801;
    EXPECT_NE(pitcrew::jni::exactFromUtf16(&d800, 1), pitcrew::jni::exactFromUtf16(&d801, 1));
}

// The `turn` command's \uXXXX escapes and a Java string of the same code units give the same
// text, whatever the surrogates.
TEST(JavaText, EscapesAndJavaStringsOfTheSameUnitsAgree) {
    const std::vector<std::u16string> cases = {
        {0xD83D, 0xD83D, 0xDE00}, {0xD83D, 0xDE00, 0xDE00}, {0xDE00, 0xD83D, 0xDE00},
        {0xD800, 0xD800, 0xD800}, {u'a', 0xD83D, u'b'},     {0xD83C, 0xDFC1},
    };
    for (const std::u16string& units : cases) {
        std::string escaped;
        for (const char16_t u : units) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\u%04x", unsigned(u));
            escaped += hex;
        }
        std::string json = "[\"" + escaped + "\"";
        for (int i = 1; i < 15; ++i) json += ",\"x\"";
        pitcrew::TurnState state;
        std::string error;
        ASSERT_TRUE(pitcrew::parseTurnStateJson(json + "]", state, error)) << error;
        EXPECT_EQ(state[pitcrew::kTurnOwnId],
                  pitcrew::jni::exactFromUtf16(units.data(), units.size()))
            << escaped;
    }
}

// Through the real binary, a `turn` line as the manager's thread would deliver it.
TEST(JavaText, TheBinaryShowsAndKeepsATurnStatesNamesVerbatim) {
    reliability::PitcrewRun game;
    const json names = {"%s%n", "a \"quoted\"\nname", "}]\\", "Zo\u00EB \U0001F600"};
    std::string script = "wait 6\n";
    for (const auto& name : names) {
        json turn = json::array();
        for (int i = 0; i < 15; ++i) turn.push_back("0");
        turn[0] = "me";
        turn[12] = "me";
        turn[13] = name;
        script += "turn " + turn.dump() + "\nframes 2\nstate\n";
    }
    const reliability::Outcome r = game.run({"--script", "-"}, script);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto lines = reliability::linesOf(r.out);
    ASSERT_EQ(lines.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const json state = json::parse(lines[i]);
        EXPECT_EQ(state["settings"]["userName"], names[i]);
    }
    const json file = json::parse(reliability::slurp(game.settingsPath()));
    EXPECT_EQ(file["userName"], names.back());
}

// What Java can send, a script can: an unpaired surrogate escape and a byte that is not UTF-8
// are taken and replaced as the Java path replaces them.
TEST(JavaText, TheTurnCommandTakesWhatJavaSends) {
    reliability::PitcrewRun game;
    std::string turn = "[\"me\\ud800\",\"sam\"";
    for (int i = 3; i <= 12; ++i) turn += ",\"0\"";
    turn += ",\"me\\ud800\",\"Zo\xFF\\udc00\",\"Sam\"]";
    const reliability::Outcome r =
        game.run({"--script", "-"}, "wait 6\nturn " + turn + "\nframes 2\nstate\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const json state = json::parse(reliability::linesOf(r.out).at(0));
    EXPECT_EQ(state["settings"]["userName"], "Zo\uFFFD\uFFFD");
}

}  // namespace
