/*
 * Checks parseScriptLine by itself, one line of text at a time, with no director or scene. A line
 * ends in one of three ways: a command, neither command nor error when there is nothing to run, or
 * an error without a command. Tables of lines cover these outcomes, and an unknown word also hands
 * back the word and the rest of its line. Messages are compared whole, so a change of wording in
 * the parser has to be made here too.
 */
#include <gtest/gtest.h>

#include "engine/backend/touch_script.h"

namespace {

using engine::ScriptOp;
using engine::Vec2;

// Every field is compared, so those an op does not use must come back as zero or empty. The count
// is a number of frames for Frames and of steps for Drag.
struct Good {
    const char* line;
    ScriptOp op;
    int count;
    int touchId;
    Vec2 from, to;
    const char* file;
};

TEST(TouchScriptParser, ReadsEveryCommand) {
    // A wait becomes a Frames op at 60 frames a second: 0.5 s gives 30, and 0.008 s is 0.48 of a
    // frame, which rounds to 0. Tap and drag name no id and use touch 0. Coordinates may be
    // negative or have an exponent, and a trailing \r is dropped.
    const Good cases[] = {
        {"frames 12", ScriptOp::Frames, 12, 0, {}, {}, ""},
        {"frames 0", ScriptOp::Frames, 0, 0, {}, {}, ""},
        {"wait 0.5", ScriptOp::Frames, 30, 0, {}, {}, ""},
        {"wait 2.5", ScriptOp::Frames, 150, 0, {}, {}, ""},
        {"wait 0.008", ScriptOp::Frames, 0, 0, {}, {}, ""},  // under half a frame
        {"down 3 100 200.5", ScriptOp::Down, 0, 3, {100, 200.5f}, {}, ""},
        {"move 0 -10 700", ScriptOp::Move, 0, 0, {-10, 700}, {}, ""},
        {"up 1 960 640", ScriptOp::Up, 0, 1, {960, 640}, {}, ""},
        {"tap 480 320", ScriptOp::Tap, 0, 0, {480, 320}, {}, ""},
        {"drag 10 20 110 220 5", ScriptOp::Drag, 5, 0, {10, 20}, {110, 220}, ""},
        {"shot out/menu.png", ScriptOp::Shot, 0, 0, {}, {}, "out/menu.png"},
        {"background", ScriptOp::Background, 0, 0, {}, {}, ""},
        {"foreground", ScriptOp::Foreground, 0, 0, {}, {}, ""},
        {"cancel", ScriptOp::Cancel, 0, 0, {}, {}, ""},
        {"  \ttap   1e2 5  \r", ScriptOp::Tap, 0, 0, {100, 5}, {}, ""},
        {"tap 480 320 # the start button", ScriptOp::Tap, 0, 0, {480, 320}, {}, ""},
    };
    for (const Good& c : cases) {
        SCOPED_TRACE(c.line);
        engine::ScriptLine parsed = engine::parseScriptLine(c.line);
        // These two asserts guard the dereference below. They are fatal, so the first row that
        // fails one ends the whole test, while the EXPECT checks carry on to the next row.
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        ASSERT_TRUE(parsed.command.has_value());
        const engine::ScriptCommand& cmd = *parsed.command;
        EXPECT_EQ(cmd.op, c.op);
        EXPECT_EQ(cmd.count, c.count);
        EXPECT_EQ(cmd.touchId, c.touchId);
        // Exact comparison works because the table's coordinates, such as 200.5, have exact float
        // values.
        EXPECT_EQ(cmd.from, c.from);
        EXPECT_EQ(cmd.to, c.to);
        EXPECT_EQ(cmd.file, c.file);
    }
}

// Such a line is ok() and still has no command, so a caller must test the command itself before
// using it. Words after the # are not read, even when they look like a command.
TEST(TouchScriptParser, BlankLinesAndCommentsAreNoCommand) {
    for (const char* line : {"", "   ", "\t\r", "# a comment", "   # indented, tap 1 2"}) {
        engine::ScriptLine parsed = engine::parseScriptLine(line);
        EXPECT_TRUE(parsed.ok()) << line;
        EXPECT_FALSE(parsed.command.has_value()) << line;
    }
}

TEST(TouchScriptParser, BadLinesSayWhatWasExpected) {
    // Words are case-sensitive, so "Tap" is unknown. 99999999999 is all digits but too large for a
    // 32-bit int, and gets the same message as a word would. The coordinates nan and inf are
    // refused, though C's own number parsing accepts both. STEPS starts at 1, while "frames 0" is
    // valid.
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"jump 3",
         "unknown command \"jump\"; expected one of frames, wait, down, move, up, tap, drag, "
         "shot, background, foreground, cancel"},
        {"Tap 1 2",
         "unknown command \"Tap\"; expected one of frames, wait, down, move, up, tap, drag, "
         "shot, background, foreground, cancel"},
        {"frames", "expected \"frames N\", got 0 value(s)"},
        {"frames 1 2", "expected \"frames N\", got 2 value(s)"},
        {"frames ten", "expected a whole number >= 0 for N in \"frames N\", got \"ten\""},
        {"frames 1.5", "expected a whole number >= 0 for N in \"frames N\", got \"1.5\""},
        {"frames -1", "expected a whole number >= 0 for N in \"frames N\", got \"-1\""},
        {"frames 99999999999",
         "expected a whole number >= 0 for N in \"frames N\", got \"99999999999\""},
        {"wait soon", "expected a number for SECONDS in \"wait SECONDS\", got \"soon\""},
        {"wait -1", "expected a number >= 0 for SECONDS in \"wait SECONDS\", got \"-1\""},
        {"down 0 1", "expected \"down ID X Y\", got 2 value(s)"},
        {"down x 1 2", "expected a whole number >= 0 for ID in \"down ID X Y\", got \"x\""},
        {"down -2 1 2", "expected a whole number >= 0 for ID in \"down ID X Y\", got \"-2\""},
        {"move 0 1 nan", "expected a number for Y in \"move ID X Y\", got \"nan\""},
        {"up 0 12px 3", "expected a number for X in \"up ID X Y\", got \"12px\""},
        {"tap 480", "expected \"tap X Y\", got 1 value(s)"},
        {"tap 480 inf", "expected a number for Y in \"tap X Y\", got \"inf\""},
        {"drag 1 2 3 4", "expected \"drag X1 Y1 X2 Y2 STEPS\", got 4 value(s)"},
        {"drag 1 2 3 4 0",
         "expected a whole number >= 1 for STEPS in \"drag X1 Y1 X2 Y2 STEPS\", got \"0\""},
        {"drag 1 b 3 4 5", "expected a number for Y1 in \"drag X1 Y1 X2 Y2 STEPS\", got \"b\""},
        {"shot", "expected \"shot FILE.png\", got 0 value(s)"},
        {"shot a.jpg",
         "expected a file name ending in .png for FILE.png in \"shot FILE.png\", got \"a.jpg\""},
        {"cancel 0", "expected \"cancel\", got 1 value(s)"},
    };
    for (const auto& c : cases) {
        engine::ScriptLine parsed = engine::parseScriptLine(c.line);
        // A refused line carries no command at all, not one filled in up to the bad value.
        EXPECT_FALSE(parsed.command.has_value()) << c.line;
        EXPECT_EQ(parsed.error, c.error) << c.line;
    }
}

// A host's own commands are run from the word and the rest of the line as written.
TEST(TouchScriptParser, AnUnknownCommandKeepsItsWordAndTheRestOfTheLine) {
    // Blanks, tabs and \r are dropped at both ends of the rest, but its inner spacing stays, as in
    // "1  2". A # does not start a comment here, unlike after one of the engine's own words, so
    // quoted text such as "#1" comes through whole.
    const struct {
        const char* line;
        const char* word;
        const char* rest;
    } cases[] = {
        {"turn [\"a b\", \"#1\"]  ", "turn", "[\"a b\", \"#1\"]"},
        {"  turn", "turn", ""},
        {"\tfly\t 1  2\r", "fly", "1  2"},
    };
    for (const auto& c : cases) {
        engine::ScriptLine parsed = engine::parseScriptLine(c.line);
        // The word is still an error to the parser, which knows nothing of a host's commands.
        EXPECT_FALSE(parsed.ok()) << c.line;
        EXPECT_FALSE(parsed.command.has_value()) << c.line;
        EXPECT_EQ(parsed.unknownWord, c.word) << c.line;
        EXPECT_EQ(parsed.rest, c.rest) << c.line;
    }
    // A known word with bad values leaves unknownWord empty, which tells a malformed engine
    // command from a word the host might own.
    EXPECT_EQ(engine::parseScriptLine("tap 1").unknownWord, "");
}

}  // namespace
