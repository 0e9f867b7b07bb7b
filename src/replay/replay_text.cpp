// The replay's text form: a few header lines, then one line per touch set. Positions are
// whole steps of the touch grid, the first of a gesture absolute and every later one relative
// to the finger's previous position, so a drag costs a few bytes a step.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "engine/touch.h"
#include "replay/replay.h"

namespace pitcrew {

namespace {

const char* const kMagic = "pitcrew-replay";
// Far beyond any stop (the clock stops at 300 s, 18000 steps): a file past them is not ours.
constexpr std::uint32_t kMostSteps = 60 * 60 * 30;
// The event count goes to reserve() before any event is read, so this also bounds the memory a
// wrong count can ask for.
constexpr std::size_t kMostEvents = 200000;
constexpr std::size_t kMostTouchesInSet = 32;
// 2^20 is well inside the 24 bits a float holds exactly, so float(v) in fromGrid() loses nothing.
constexpr long kMostGridUnits = 1L << 20;
// Small enough for the cast to int in parseReplay() to keep the value.
constexpr long kMostFingerId = 1L << 30;

// Rounds to the nearest grid step instead of truncating, so a position that float arithmetic left
// a hair under 12 steps still gives 12, not 11.
long toGrid(float v) {
    return std::lround(v / engine::Touch::kDesignGrid);
}
float fromGrid(long v) {
    return float(v) * engine::Touch::kDesignGrid;
}

std::string floatText(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", double(v));  // enough digits to read back exactly
    return buffer;
}

bool isTouchKind(char k) {
    return k == 'b' || k == 'm' || k == 'e' || k == 'c' || k == 'j';
}

// Takes one whole word as a decimal number from low to high. "12x" fails because strtol stops
// before the end of the word, and a number too big for long fails through errno, which is why
// errno is cleared first. On failure *out keeps its old value.
bool readLong(std::istringstream& in, long low, long high, long* out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (errno != 0 || end == word.c_str() || *end != '\0' || v < low || v > high) return false;
    *out = v;
    return true;
}

bool readFloat(std::istringstream& in, float* out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    const float v = std::strtof(word.c_str(), &end);
    // strtof accepts "nan" and "inf" and turns an overflow into infinity; isfinite() refuses them
    // all.
    if (end == word.c_str() || *end != '\0' || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// Returns false in every case, so a parser can report and leave in one statement. A null `error`
// drops the message.
bool fail(std::string* error, int line, const std::string& what) {
    if (error) *error = "line " + std::to_string(line) + ": " + what;
    return false;
}

}  // namespace

// The order of the lines here is the order parseReplay() insists on, so the two must change
// together. Both also keep the same running state, the previous step and each finger's previous
// position, because the numbers written are differences.
std::string writeReplay(const Replay& r) {
    std::ostringstream out;
    out << kMagic << ' ' << r.version << '\n';
    out << "build " << r.buildId << '\n';
    out << "game " << r.gameType << '\n';
    out << "multiplayer " << (r.multiplayer ? 1 : 0) << '\n';
    out << "steps " << r.steps << '\n';
    out << "times";
    for (float t : r.times) out << ' ' << floatText(t);
    out << '\n';
    for (const ReplaySplit& s : r.splits) out << "split " << s.job << ' ' << s.step << '\n';
    out << "events " << r.events.size() << '\n';
    std::map<int, std::pair<long, long>> last;  // each finger's previous position, grid units
    std::uint32_t step = 0;
    for (const ReplayEvent& e : r.events) {
        // Events at steps 10, 10 and 25 are written as 10, 0 and 15. The events must be in step
        // order: the subtraction is unsigned, and a step back would wrap to a huge number that
        // parseReplay() refuses.
        out << (e.step - step);
        step = e.step;
        if (e.pause) out << " p";
        for (const ReplayTouch& t : e.touches) {
            const long x = toGrid(t.x), y = toGrid(t.y);
            // A finger not seen before starts from (0, 0), here and in the parser, so a first
            // touch that is not a 'b' still reads back to the same place.
            auto& previous = last[t.id];
            if (t.kind == 'b') {
                out << ' ' << t.kind << t.id << ' ' << x << ' ' << y;
            } else {
                // Finger 0 down at grid (100, 50) and then moved to (103, 48) gives "b0 100 50"
                // and later "m0 3 -2".
                out << ' ' << t.kind << t.id << ' ' << (x - previous.first) << ' '
                    << (y - previous.second);
            }
            previous = {x, y};
        }
        out << '\n';
    }
    out << "end\n";
    return out.str();
}

// Reads strictly in the order written and stops at the first fault, naming its line. Everything
// goes into a local replay that is moved to the caller only after the end line has been seen, so a
// failure never hands over half a replay.
bool parseReplay(const std::string& text, Replay* replay, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    Replay r;
    // Moves to the next line, checks its first word and leaves `words` just after it for the
    // values. The line is counted before it is read, so an error about a missing line has the
    // right number too.
    auto next = [&](std::istringstream& words, const char* keyword) {
        ++number;
        if (!std::getline(lines, line)) return false;
        words = std::istringstream(line);
        std::string word;
        return bool(words >> word) && word == keyword;
    };
    std::istringstream words;
    long v = 0;
    if (!next(words, kMagic)) return fail(error, number, "not a pitcrew replay");
    // The range is wider than the one version accepted, so that a replay of another version gets
    // the message below, which names both versions.
    if (!readLong(words, 0, 1000, &v)) return fail(error, number, "no format version");
    if (v != Replay::kFormatVersion)
        return fail(error, number,
                    "format version " + std::to_string(v) + ", this game reads " +
                        std::to_string(Replay::kFormatVersion));
    r.version = int(v);
    if (!next(words, "build") || !(words >> r.buildId)) return fail(error, number, "no build id");
    if (!next(words, "game") || !readLong(words, 0, 5, &v))
        return fail(error, number, "no game type (0 to 5)");
    r.gameType = int(v);
    if (!next(words, "multiplayer") || !readLong(words, 0, 1, &v))
        return fail(error, number, "no multiplayer flag (0 or 1)");
    r.multiplayer = v == 1;
    if (!next(words, "steps") || !readLong(words, 0, kMostSteps, &v))
        return fail(error, number, "no step count");
    r.steps = std::uint32_t(v);
    if (!next(words, "times")) return fail(error, number, "no times");
    for (float& t : r.times)
        if (!readFloat(words, &t)) return fail(error, number, "seven times expected");
    // Splits, then the event count.
    std::size_t count = 0;
    // The number of splits is not in the file: they run until the events line, and there may be
    // none.
    for (;;) {
        ++number;
        if (!std::getline(lines, line)) return fail(error, number, "no events line");
        words = std::istringstream(line);
        std::string word;
        words >> word;
        if (word == "events") {
            if (!readLong(words, 0, long(kMostEvents), &v))
                return fail(error, number, "bad event count");
            count = std::size_t(v);
            break;
        }
        if (word != "split") return fail(error, number, "a split or the events line expected");
        ReplaySplit split;
        if (!(words >> split.job) || !readLong(words, 0, kMostSteps, &v))
            return fail(error, number, "a split is a job and a step");
        split.step = std::uint32_t(v);
        r.splits.push_back(split);
    }
    std::map<int, std::pair<long, long>> last;
    std::uint32_t step = 0;
    r.events.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        ++number;
        if (!std::getline(lines, line)) return fail(error, number, "the file ends early");
        words = std::istringstream(line);
        ReplayEvent e;
        // Both the difference and the running total are held to the limit of 108000: at step 30000
        // a difference of 80000 is refused, though it would pass alone.
        if (!readLong(words, 0, kMostSteps, &v) || step + v > kMostSteps)
            return fail(error, number, "an event starts with the steps since the previous one");
        step += std::uint32_t(v);
        e.step = step;
        std::string item;
        while (words >> item) {
            // The pause mark is an item like a touch, so a line may hold both.
            if (item == "p") {
                e.pause = true;
                continue;
            }
            // The length test makes sure that something follows the kind letter. Without it a lone
            // "b" would pass as finger 0, since strtol gives 0 for an empty string.
            if (item.size() < 2 || !isTouchKind(item[0]))
                return fail(error, number, "a touch is KIND+ID X Y (KIND one of b m e c j)");
            char* end = nullptr;
            errno = 0;
            const long id = std::strtol(item.c_str() + 1, &end, 10);
            if (errno != 0 || *end != '\0' || id < 0 || id > kMostFingerId)
                return fail(error, number, "a finger id is a number from 0");
            long x = 0, y = 0;
            if (!readLong(words, -kMostGridUnits, kMostGridUnits, &x) ||
                !readLong(words, -kMostGridUnits, kMostGridUnits, &y))
                return fail(error, number, "a touch needs X and Y");
            auto& previous = last[int(id)];
            if (item[0] != 'b') {
                x += previous.first;
                y += previous.second;
            }
            // Tested after the addition, since many small moves could otherwise add up to a
            // position beyond the limit. Both terms are within 2^20, so their sum fits a long.
            if (std::labs(x) > kMostGridUnits || std::labs(y) > kMostGridUnits)
                return fail(error, number, "a touch far off the screen");
            previous = {x, y};
            // Tested before adding, so 32 touches pass and the 33rd is refused.
            if (e.touches.size() == kMostTouchesInSet)
                return fail(error, number, "too many touches in one set");
            e.touches.push_back(ReplayTouch{item[0], int(id), fromGrid(x), fromGrid(y)});
        }
        // Only a pause may come without touches.
        if (!e.pause && e.touches.empty()) return fail(error, number, "an empty event");
        r.events.push_back(std::move(e));
    }
    ++number;
    // The end line shows that the text was not cut off after the last event, which the event count
    // alone would not reveal.
    if (!std::getline(lines, line) || line != "end") return fail(error, number, "no end line");
    *replay = std::move(r);
    return true;
}

}  // namespace pitcrew
