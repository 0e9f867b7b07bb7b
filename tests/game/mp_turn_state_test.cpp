/*
 * Checks how the fifteen strings of a turn state are put in order, parsed and made fit to show.
 * The order tests pass numbered parameters through turnStateFromJavaOrder, and the JSON tests then
 * use that same function to build their expected state. Parsing keeps broken surrogates and bytes
 * as they came, while validUtf8 replaces them and boundedText limits the length.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "multiplayer/turn_state.h"
#include "multiplayer/turn_state_intake.h"

namespace {

using pitcrew::TurnState;

// Each value carries its one-based parameter number, so "p1" sits at index 0 and a misplaced entry
// names where it came from.
std::array<std::string, pitcrew::kTurnStateSize> javaParameters() {
    std::array<std::string, pitcrew::kTurnStateSize> p;
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = "p" + std::to_string(i + 1);
    return p;
}

TEST(TurnStateOrder, EachJavaParameterLandsAtItsIndex) {
    struct Case {
        int parameter;
        std::size_t index;
    };
    // Parameters 13, 14 and 15 move up to indexes 2, 3 and 4, right after the first two.
    // Parameters 3 to 12 follow at their number plus two, so parameter 3 lands at 5 and parameter
    // 12 at 14.
    const Case cases[] = {{1, 0}, {2, 1}, {13, 2}, {14, 3}, {15, 4},  {3, 5},   {4, 6},  {5, 7},
                          {6, 8}, {7, 9}, {8, 10}, {9, 11}, {10, 12}, {11, 13}, {12, 14}};
    const TurnState state = pitcrew::turnStateFromJavaOrder(javaParameters());
    ASSERT_EQ(state.size(), pitcrew::kTurnStateSize);
    for (const auto& c : cases)
        EXPECT_EQ(state[c.index], "p" + std::to_string(c.parameter)) << "index " << c.index;
}

TEST(TurnStateJson, ReadsFifteenStringsInJavaOrder) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& p : javaParameters()) array.push_back(p);
    array[13] = nullptr;  // a null Java string reads as empty
    TurnState state;
    std::string error;
    ASSERT_TRUE(pitcrew::parseTurnStateJson(array.dump(), state, error)) << error;
    std::array<std::string, pitcrew::kTurnStateSize> expected = javaParameters();
    // Cleared before reordering, since the null was put in at the Java position; parameter 14 ends
    // up at index 3 of the state.
    expected[13].clear();
    EXPECT_EQ(state, pitcrew::turnStateFromJavaOrder(expected));
}

TEST(TurnStateJson, RejectsWhatIsNotFifteenStrings) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The last case has the right count but a bare number in twelfth place. The message counts
    // entries from one, so array index 11 is reported as entry 12.
    const Case cases[] = {
        {"[\"a\", ", "not valid JSON"},
        {"{\"a\": 1}", "expected a JSON array of 15 strings"},
        {"[\"a\", \"b\"]", "expected a JSON array of 15 strings"},
        {"[\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\",\"11\",12,\"13\",\"14\","
         "\"15\"]",
         "entry 12 is not a string"},
    };
    for (const auto& c : cases) {
        TurnState state = {"untouched"};
        std::string error;
        EXPECT_FALSE(pitcrew::parseTurnStateJson(c.text, state, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        // Comparing the whole state shows that a failed parse writes nothing, not even the eleven
        // good strings ahead of the bad entry.
        EXPECT_EQ(state, TurnState{"untouched"});
    }
}

// What the headless `turn` command takes is what the Java path delivers: a \uXXXX surrogate
// without its partner and bytes that are not UTF-8 arrive as they are, for the intake to
// compare and replace.
TEST(TurnStateJson, TakesWhatTheJavaPathTakes) {
    struct Case {
        const char* name;
        std::string entry;  // the JSON text of parameter 1
        std::string read;
    };
    // A lone surrogate is expected as the three bytes its code would take: d800 gives ED A0 80. A
    // proper pair becomes one character of four bytes: d83c with dfc1 is U+1F3C1, or F0 9F 8F 81.
    // Some literals are split because a hex escape would otherwise swallow a following "a" or "b"
    // as another digit.
    const Case cases[] = {
        {"a lone high surrogate", R"("\ud800")", "\xED\xA0\x80"},
        {"a lone low surrogate", R"("a\udc01b")",
         "a\xED\xB0\x81"
         "b"},
        {"a high surrogate before a letter", R"("\ud83dx")", "\xED\xA0\xBDx"},
        {"a pair", R"("\ud83c\udfc1")", "\xF0\x9F\x8F\x81"},
        {"a lone high surrogate before a pair", R"("\ud83d\ud83d\ude00")",
         "\xED\xA0\xBD\xF0\x9F\x98\x80"},
        {"a pair, then a lone low surrogate", R"("\ud83d\ude00\ude00")",
         "\xF0\x9F\x98\x80\xED\xB8\x80"},
        {"a raw byte that is not UTF-8",
         "\"\xFF"
         "a\"",
         "\xFF"
         "a"},
        {"escapes beside them", R"("\ud800 \"q\" \\ \n")", "\xED\xA0\x80 \"q\" \\ \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "[" + c.entry;
        // Fourteen fillers bring the array to the required fifteen, so the first entry alone
        // decides the outcome.
        for (int i = 1; i < 15; ++i) text += ",\"x\"";
        text += "]";
        TurnState state;
        std::string error;
        ASSERT_TRUE(pitcrew::parseTurnStateJson(text, state, error)) << error;
        EXPECT_EQ(state[pitcrew::kTurnOwnId], c.read);
    }
    TurnState state;
    std::string error;
    // This array is also too short, yet the wrong type is what gets reported.
    EXPECT_FALSE(pitcrew::parseTurnStateJson("[\"\\ud800\", 2]", state, error));
    EXPECT_EQ(error, "entry 2 is not a string");
    // Leniency ends at surrogates and raw bytes: an unescaped control character inside a string
    // still makes the text invalid JSON.
    EXPECT_FALSE(pitcrew::parseTurnStateJson("[\"\\ud800\", \"\x01\"]", state, error));
    EXPECT_EQ(error, "not valid JSON");
}

TEST(TurnStateText, ASurrogateBecomesOneReplacementAsInJava) {
    const std::string r = "\xEF\xBF\xBD";
    EXPECT_EQ(pitcrew::validUtf8("\xED\xA0\x80"), r);
    EXPECT_EQ(pitcrew::validUtf8("a\xED\xB0\x81"
                                 "b"),
              "a" + r + "b");
    // Two stray bytes give two replacements, whereas the three bytes of a surrogate count as one
    // unit.
    EXPECT_EQ(pitcrew::validUtf8("\xFF\xFE"), r + r);
    // After ED, a second byte up to 9F is an ordinary character and A0 or above a surrogate, so
    // this is the last value that must pass unchanged.
    EXPECT_EQ(pitcrew::validUtf8("\xED\x9F\xBF"), "\xED\x9F\xBF");  // U+D7FF is a character
}

TEST(TurnStateText, LongTextIsCutOnACharacterBoundaryWithAnEllipsis) {
    // Two and four bytes long, so a limit counted in bytes would fail: 64 of the first are 128
    // bytes and must stay whole.
    const std::string e = "\xC3\xA9", flag = "\xF0\x9F\x8F\x81";
    const auto times = [](const std::string& s, int n) {
        std::string out;
        while (n-- > 0) out += s;
        return out;
    };
    struct Case {
        std::string text, bounded;
    };
    // Up to 64 code points pass unchanged; a longer text keeps at most 61 and gets three dots, 64
    // in all. When the cut would split a letter from its accent, the whole letter goes: 60 "a"
    // plus an accented "e" would be cut between the two, so just the 60 remain. With 59 "a" the
    // accent is the 61st code point and both stay.
    const Case cases[] = {
        {"", ""},
        {"Speedy Sam", "Speedy Sam"},
        {std::string(64, 'a'), std::string(64, 'a')},
        {std::string(65, 'a'), std::string(61, 'a') + "..."},
        {std::string(2 << 20, 'n'), std::string(61, 'n') + "..."},
        {times(e, 64), times(e, 64)},
        {times(e, 65), times(e, 61) + "..."},
        {times(flag, 100), times(flag, 61) + "..."},
        {"a" + times(flag, 70), "a" + times(flag, 60) + "..."},
        // A letter and its accent, a thumb and its skin tone, stay whole across the cut.
        {std::string(60, 'a') + "e\xCC\x81" + "bbb", std::string(60, 'a') + "..."},
        {std::string(59, 'a') + "e\xCC\x81" + "bbbb", std::string(59, 'a') + "e\xCC\x81..."},
        {std::string(60, 'a') + "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD" + "bbb",
         std::string(60, 'a') + "..."},
        // One character of countless accents cannot grow the text without bound.
        {"e" + times("\xCC\x81", 5000), "..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pitcrew::boundedText(c.text), c.bounded) << c.text.substr(0, 80);
}

}  // namespace
