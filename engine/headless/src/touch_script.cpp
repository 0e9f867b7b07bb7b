/*
 * Turns one line of script text into a command or into a message saying what was expected. The
 * line is split into words, the first word picks a row of the syntax table, and the number of
 * values is checked against that row before a Reader converts them. That order matters, because
 * the Reader indexes the words without a bounds check. Parsing keeps no state between lines and
 * runs nothing.
 */
#include "engine/backend/touch_script.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <limits>
#include <vector>

namespace engine {

namespace {

// One row for each command word. Two words can share an op, as "frames" and "wait" do, so the
// parser looks at the word again to tell them apart.
struct Syntax {
    const char* name;
    ScriptOp op;
    const char* usage;  // shown whenever the line does not fit it
    // How many words must follow the command. Keep it equal to the number of placeholders in
    // `usage`, since error messages find a value's name there by position.
    std::size_t values;
};

const Syntax kSyntax[] = {
    {"frames", ScriptOp::Frames, "frames N", 1},
    {"wait", ScriptOp::Frames, "wait SECONDS", 1},
    {"down", ScriptOp::Down, "down ID X Y", 3},
    {"move", ScriptOp::Move, "move ID X Y", 3},
    {"up", ScriptOp::Up, "up ID X Y", 3},
    {"tap", ScriptOp::Tap, "tap X Y", 2},
    {"drag", ScriptOp::Drag, "drag X1 Y1 X2 Y2 STEPS", 5},
    {"shot", ScriptOp::Shot, "shot FILE.png", 1},
    {"background", ScriptOp::Background, "background", 0},
    {"foreground", ScriptOp::Foreground, "foreground", 0},
    {"cancel", ScriptOp::Cancel, "cancel", 0},
};

std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // '#' counts only at the start of a word: "tap 1 2 #x" has three words, while "shot
        // a#1.png" keeps its '#'.
        if (i == line.size() || line[i] == '#') break;
        std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        out.emplace_back(line.substr(start, i - start));
    }
    return out;
}

// The word names the value the usage calls it (e.g. "X" in "down ID X Y").
std::string usageWord(const Syntax& syntax, std::size_t index) {
    std::vector<std::string> parts = words(syntax.usage);
    return index + 1 < parts.size() ? parts[index + 1] : "?";
}

// Converts the values of one line by position, 0 being the first word after the command. A failed
// read records an error and returns 0, so the parser can read all values and check error() once at
// the end. It holds references to the syntax row and the words, which must outlive it.
class Reader {
  public:
    Reader(const Syntax& syntax, const std::vector<std::string>& w) : syntax_(syntax), w_(w) {}

    float number(std::size_t index) {
        const std::string& text = w_[index + 1];
        // strtod sets errno on a range error but does not clear it on success, so an old ERANGE
        // would reject a good number.
        errno = 0;
        char* end = nullptr;
        // `end` must reach the end of the word, so "12px" is refused and not read as 12.
        double value = std::strtod(text.c_str(), &end);
        // A value past the float range would reach the game as an infinite point.
        if (end == text.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(value) ||
            std::fabs(value) > std::numeric_limits<float>::max()) {
            fail(index, "a number");
            return 0;
        }
        return float(value);
    }

    int whole(std::size_t index, long minimum) {
        const std::string& text = w_[index + 1];
        errno = 0;
        char* end = nullptr;
        // Read as a long, which may be wider than int, so the INT_MAX test below refuses a large
        // value before the cast could change it.
        long value = std::strtol(text.c_str(), &end, 10);
        if (end == text.c_str() || *end != '\0' || errno == ERANGE || value < minimum ||
            value > INT_MAX) {
            fail(index, "a whole number >= " + std::to_string(minimum));
            return 0;
        }
        return int(value);
    }

    const std::string& word(std::size_t index) const { return w_[index + 1]; }

    void fail(std::size_t index, const std::string& what) {
        // The first error is kept. For "tap x 5" it reads: expected a number for X in "tap X Y",
        // got "x".
        if (!error_.empty()) return;
        error_ = "expected " + what + " for " + usageWord(syntax_, index) + " in \"" +
                 syntax_.usage + "\", got \"" + echoed(w_[index + 1]) + "\"";
    }
    const std::string& error() const { return error_; }

  private:
    const Syntax& syntax_;
    const std::vector<std::string>& w_;
    std::string error_;
};

ScriptLine failure(std::string error) {
    ScriptLine line;
    line.error = std::move(error);
    return line;
}

std::string trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return std::string(text);
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string echoed(std::string_view text) {
    constexpr std::size_t kMaxEchoed = 60;
    if (text.size() <= kMaxEchoed) return std::string(text);
    // The text is longer than this, so text[cut] exists. If a three-byte character starts at byte
    // 59, the cut moves back from 60 to 59 and drops it whole.
    std::size_t cut = kMaxEchoed;
    // Back off continuation bytes so the cut does not split a character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

ScriptRead readScriptLine(std::istream& in, std::string& line) {
    line.clear();
    for (char c; in.get(c);) {
        if (c == '\n') return ScriptRead::Line;
        // Tested before the byte is added, so a line of exactly the limit passes if its line end
        // or the end of the input comes next.
        if (line.size() == kMaxScriptLineBytes) return ScriptRead::TooLong;
        line.push_back(c);
    }
    // Reached only at the end of the input. A last line without a line end is returned first, and
    // the next call gives End; an empty line in the middle returned Line above.
    return line.empty() ? ScriptRead::End : ScriptRead::Line;
}

std::string scriptCommandNames() {
    std::string names;
    for (const Syntax& s : kSyntax) names += (names.empty() ? "" : ", ") + std::string(s.name);
    return names;
}

ScriptLine parseScriptLine(std::string_view text) {
    // Every word below is read as a C string, which would end at a NUL: "tap 48<NUL>99 320"
    // would tap at 48, a shot path would lose its ".png" check.
    if (text.find('\0') != std::string_view::npos)
        return failure("a NUL byte in the line; a script is plain text");
    std::vector<std::string> w = words(text);
    // No command and no error: the line is ok and there is nothing to run.
    if (w.empty()) return {};

    const Syntax* syntax = nullptr;
    for (const Syntax& s : kSyntax) {
        if (w[0] == s.name) syntax = &s;
    }
    if (syntax == nullptr) {
        ScriptLine line = failure("unknown command \"" + echoed(w[0]) + "\"; expected one of " +
                                  scriptCommandNames());
        line.unknownWord = w[0];
        // Only white space comes before the first word, so find() lands on that word. The rest is
        // cut from the raw text, not from the split words, which keeps inner spaces and '#'.
        line.rest = trimmed(text.substr(text.find(w[0]) + w[0].size()));
        return line;
    }
    if (w.size() - 1 != syntax->values) {
        return failure("expected \"" + std::string(syntax->usage) + "\", got " +
                       std::to_string(w.size() - 1) + " value(s)");
    }

    ScriptCommand cmd;
    cmd.op = syntax->op;
    Reader r(*syntax, w);
    switch (syntax->op) {
        case ScriptOp::Frames:
            if (w[0] == "wait") {
                float seconds = r.number(0);
                if (r.error().empty() && seconds < 0) r.fail(0, "a number >= 0");
                // Rounds to the nearest frame: 0.5 s is 30 frames, and 0.01 s (0.6 of a frame) is
                // 1. The product is a double, so a huge time cannot overflow before the INT_MAX
                // test.
                double frames = std::round(double(seconds) * kScriptFramesPerSecond);
                if (r.error().empty() && frames > INT_MAX) r.fail(0, "a shorter time");
                cmd.count = r.error().empty() ? int(frames) : 0;
            } else {
                cmd.count = r.whole(0, 0);
            }
            break;
        case ScriptOp::Down:
        case ScriptOp::Move:
        case ScriptOp::Up:
            cmd.touchId = r.whole(0, 0);
            cmd.from = Vec2(r.number(1), r.number(2));
            break;
        case ScriptOp::Tap:
            cmd.from = Vec2(r.number(0), r.number(1));
            break;
        case ScriptOp::Drag:
            cmd.from = Vec2(r.number(0), r.number(1));
            cmd.to = Vec2(r.number(2), r.number(3));
            // At least one step, so a drag has a move that reaches `to`.
            cmd.count = r.whole(4, 1);
            break;
        case ScriptOp::Shot:
            cmd.file = r.word(0);
            // The comparison is case-sensitive: "a.PNG" is refused.
            if (!endsWith(cmd.file, ".png")) r.fail(0, "a file name ending in .png");
            break;
        case ScriptOp::Background:
        case ScriptOp::Foreground:
        case ScriptOp::Cancel:
            break;
    }
    // Checked before the command is stored, so the zeros that stand for failed reads never reach a
    // caller.
    if (!r.error().empty()) return failure(r.error());
    ScriptLine line;
    line.command = cmd;
    return line;
}

}  // namespace engine
