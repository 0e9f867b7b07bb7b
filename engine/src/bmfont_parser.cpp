/*
 * Turns the text description of a bitmap font into a BitmapFont. parseBitmapFont reads the text a
 * line at a time, splitLine breaks each line into a tag and its values, and the tag decides which
 * part of the font is filled. Numbers pass through range-checking helpers before they are cast or
 * stored. The first bad line ends the parse with false and a message. The font is written as lines
 * are read, so after a failure it holds whatever came before the bad line.
 */
#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "engine/bmfont.h"

namespace engine {

namespace {

// One line of the format: a tag followed by key=value pairs, values optionally quoted.
struct Line {
    std::string tag;
    // Values are kept without their quotes, so id="65" and id=65 read the same.
    std::map<std::string, std::string> values;
};

// False when the rest of a line cannot be cut into pairs; a blank line succeeds with an empty tag.
// For example, `char id=65 letter="A B"` gives the tag char, id as 65 and letter as A B.
bool splitLine(const std::string& text, Line* line) {
    std::size_t i = 0;
    // Carriage return counts as space because std::getline cuts at the newline only and leaves it
    // on lines that end in CR LF.
    auto skipSpace = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
    };
    skipSpace();
    while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r')
        line->tag += text[i++];
    for (skipSpace(); i < text.size(); skipSpace()) {
        const std::size_t eq = text.find('=', i);
        if (eq == std::string::npos) return false;
        std::string key = text.substr(i, eq - i);
        // The key is everything up to the next '=', so a stray word shows up as a key with a space
        // in it: `foo id=1` yields "foo id" and is refused.
        if (key.empty() || key.find_first_of(" \t\"") != std::string::npos) return false;
        i = eq + 1;
        std::string value;
        if (i < text.size() && text[i] == '"') {
            // A quoted value runs to the next quote, spaces and '=' included; there are no
            // escapes.
            const std::size_t close = text.find('"', i + 1);
            if (close == std::string::npos) return false;
            value = text.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r')
                value += text[i++];
        }
        // When a key is repeated on a line, the last value stays.
        line->values[key] = value;
    }
    return true;
}

// What a font can sensibly hold: characters are Unicode code points; sizes and positions are
// pixels of a page no larger than a texture can be. A value outside these is a damaged file
// (a 33-bit id would wrap onto a real character, a huge line height push text off screen).
constexpr long kLargestCode = 0x10FFFF;
constexpr long kLargestPixels = 16384;

// The integer under `key`, which must lie in [lo, hi]; `fallback` when the key is absent,
// false when it is not a number or out of range.
bool number(const Line& line, const char* key, long fallback, long lo, long hi, long* out) {
    auto it = line.values.find(key);
    if (it == line.values.end()) {
        *out = fallback;
        return true;
    }
    const char* begin = it->second.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise fail a good number.
    errno = 0;
    *out = std::strtol(begin, &end, 10);
    // Refuses an empty value (end has not moved), trailing text such as "12px", overflow and
    // anything outside the range. *out has been written even then, so callers use it only after
    // true.
    return end != begin && *end == '\0' && errno == 0 && *out >= lo && *out <= hi;
}

// The key must be present, so the fallback of 0 passed on here is never used.
bool required(const Line& line, const char* key, long lo, long hi, long* out) {
    return line.values.count(key) != 0 && number(line, key, 0, lo, hi, out);
}

bool code(const Line& line, const char* key, long* out) {
    return required(line, key, 0, kLargestCode, out);
}

bool pixels(const Line& line, const char* key, long* out) {
    return required(line, key, 0, kLargestPixels, out);
}

// May be negative, and is 0 when the key is absent.
bool offset(const Line& line, const char* key, long* out) {
    return number(line, key, 0, -kLargestPixels, kLargestPixels, out);
}

bool readChar(const Line& line, BitmapFont* font, std::string* error) {
    long id, x, y, w, h, xo = 0, yo = 0, adv = 0, page = 0;
    // The tests stop at the first failure, and the variables are read only once all have passed.
    if (!code(line, "id", &id) || !pixels(line, "x", &x) || !pixels(line, "y", &y) ||
        !pixels(line, "width", &w) || !pixels(line, "height", &h) ||
        !offset(line, "xoffset", &xo) || !offset(line, "yoffset", &yo) ||
        !offset(line, "xadvance", &adv) || !number(line, "page", 0, 0, kLargestPixels, &page)) {
        *error =
            "a char line without an id (a Unicode code point) and x, y, width and height "
            "(0 to 16384 pixels)";
        return false;
    }
    // A single page is kept, so a char that lives on another one could not be drawn from it;
    // without a page key the char counts as on page 0.
    if (page != 0) {
        *error = "char " + std::to_string(id) + " is on a page other than 0";
        return false;
    }
    // The cast cannot wrap, since code() has limited id to 0x10FFFF. A second line with the same
    // id writes over the first.
    BitmapFont::Char& c = font->chars[std::uint32_t(id)];
    c.source = Rect(float(x), float(y), float(w), float(h));
    c.xOffset = float(xo);
    c.yOffset = float(yo);
    c.xAdvance = float(adv);
    return true;
}

}  // namespace

// Does not clear out first: what it already holds stays unless a line overwrites it. On success
// error is left untouched.
bool parseBitmapFont(const std::string& text, BitmapFont* out, std::string* error) {
    std::istringstream in(text);
    std::string raw;
    bool haveCommon = false;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        Line line;
        if (!splitLine(raw, &line)) {
            *error = "line " + std::to_string(lineNumber) + " is not of the form tag key=value";
            return false;
        }
        if (line.tag == "common") {
            long lineHeight, base = 0, w = 0, h = 0;
            if (!required(line, "lineHeight", 1, kLargestPixels, &lineHeight) ||
                !offset(line, "base", &base) || !number(line, "scaleW", 0, 0, kLargestPixels, &w) ||
                !number(line, "scaleH", 0, 0, kLargestPixels, &h)) {
                *error =
                    "the common line has no lineHeight of 1 to 16384 pixels (or a base or scale "
                    "out of that range)";
                return false;
            }
            out->lineHeight = float(lineHeight);
            out->base = float(base);
            out->pageWidth = int(w);
            out->pageHeight = int(h);
            haveCommon = true;
        } else if (line.tag == "page") {
            long id;
            // Looking up "file" with [] adds an empty value when the key is missing, so absent and
            // empty are refused alike.
            if (!required(line, "id", 0, kLargestPixels, &id) || line.values["file"].empty()) {
                *error = "a page line without id and file";
                return false;
            }
            // Pages other than 0 must be well formed too, but their file is not kept.
            if (id == 0) out->pageFile = line.values["file"];
        } else if (line.tag == "char") {
            std::string fault;
            if (!readChar(line, out, &fault)) {
                *error = fault + " (line " + std::to_string(lineNumber) + ")";
                return false;
            }
        } else if (line.tag == "kerning") {
            long first, second, amount;
            if (!code(line, "first", &first) || !code(line, "second", &second) ||
                !required(line, "amount", -kLargestPixels, kLargestPixels, &amount)) {
                *error = "a kerning line without first, second and amount (line " +
                         std::to_string(lineNumber) + ")";
                return false;
            }
            // The key is an ordered pair: an amount for (65, 86) says nothing about (86, 65).
            out->kerning[{std::uint32_t(first), std::uint32_t(second)}] = float(amount);
        }
        // "info", "chars", "kernings" and blank lines carry nothing we draw with.
    }
    // Checked after the loop because the lines may come in any order.
    if (!haveCommon) {
        *error = "no common line";
        return false;
    }
    if (out->pageFile.empty()) {
        *error = "no page 0";
        return false;
    }
    return true;
}

}  // namespace engine
