#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "bmfont.h"

namespace engine {

namespace {

// One line of the format: a tag followed by key=value pairs, values optionally quoted.
struct Line {
    std::string tag;
    std::map<std::string, std::string> values;
};

bool splitLine(const std::string& text, Line* line) {
    std::size_t i = 0;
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
        if (key.empty() || key.find_first_of(" \t\"") != std::string::npos) return false;
        i = eq + 1;
        std::string value;
        if (i < text.size() && text[i] == '"') {
            const std::size_t close = text.find('"', i + 1);
            if (close == std::string::npos) return false;
            value = text.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r')
                value += text[i++];
        }
        line->values[key] = value;
    }
    return true;
}

// The integer under `key`; `fallback` when the key is absent, false when it is not a number.
bool number(const Line& line, const char* key, long fallback, long* out) {
    auto it = line.values.find(key);
    if (it == line.values.end()) {
        *out = fallback;
        return true;
    }
    const char* begin = it->second.c_str();
    char* end = nullptr;
    errno = 0;
    *out = std::strtol(begin, &end, 10);
    return end != begin && *end == '\0' && errno == 0;
}

bool required(const Line& line, const char* key, long* out) {
    return line.values.count(key) != 0 && number(line, key, 0, out);
}

bool readChar(const Line& line, BitmapFont* font, std::string* error) {
    long id, x, y, w, h, xo = 0, yo = 0, adv = 0, page = 0;
    if (!required(line, "id", &id) || id < 0 || !required(line, "x", &x) ||
        !required(line, "y", &y) || !required(line, "width", &w) || !required(line, "height", &h) ||
        w < 0 || h < 0 || !number(line, "xoffset", 0, &xo) || !number(line, "yoffset", 0, &yo) ||
        !number(line, "xadvance", 0, &adv) || !number(line, "page", 0, &page)) {
        *error = "a char line without numeric id, x, y, width and height";
        return false;
    }
    if (page != 0) {
        *error = "char " + std::to_string(id) + " is on a page other than 0";
        return false;
    }
    BitmapFont::Char& c = font->chars[std::uint32_t(id)];
    c.source = Rect(float(x), float(y), float(w), float(h));
    c.xOffset = float(xo);
    c.yOffset = float(yo);
    c.xAdvance = float(adv);
    return true;
}

}  // namespace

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
            if (!required(line, "lineHeight", &lineHeight) || lineHeight <= 0 ||
                !number(line, "base", 0, &base) || !number(line, "scaleW", 0, &w) ||
                !number(line, "scaleH", 0, &h)) {
                *error = "the common line has no positive lineHeight";
                return false;
            }
            out->lineHeight = float(lineHeight);
            out->base = float(base);
            out->pageWidth = int(w);
            out->pageHeight = int(h);
            haveCommon = true;
        } else if (line.tag == "page") {
            long id;
            if (!required(line, "id", &id) || line.values["file"].empty()) {
                *error = "a page line without id and file";
                return false;
            }
            if (id == 0) out->pageFile = line.values["file"];
        } else if (line.tag == "char") {
            std::string fault;
            if (!readChar(line, out, &fault)) {
                *error = fault + " (line " + std::to_string(lineNumber) + ")";
                return false;
            }
        } else if (line.tag == "kerning") {
            long first, second, amount;
            if (!required(line, "first", &first) || !required(line, "second", &second) ||
                !required(line, "amount", &amount)) {
                *error = "a kerning line without first, second and amount (line " +
                         std::to_string(lineNumber) + ")";
                return false;
            }
            out->kerning[{std::uint32_t(first), std::uint32_t(second)}] = float(amount);
        }
        // "info", "chars", "kernings" and blank lines carry nothing we draw with.
    }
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
