/*
 * Turns a property-list XML file into a SheetDescription holding the page's file name and the
 * frames on it. readSpriteSheet finds the dictionaries through lookup and passes each frame to
 * readFrame, which parses its geometry with numbers. A fault in the document as a whole stops the
 * read with false and a message in error. A fault in one frame only puts its name in badFrames,
 * and the other frames are still read.
 */
#include "engine/sprite_sheet.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

namespace engine {

namespace {

// The value element that follows <key>name</key> in a property-list dictionary.
pugi::xml_node lookup(const pugi::xml_node& dict, const char* name) {
    // The first matching key wins. A name that is absent gives a null node, whose name() is empty,
    // so the callers' checks on the element name refuse a missing value and one of the wrong kind
    // alike.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key"))
        if (std::strcmp(key.child_value(), name) == 0) return key.next_sibling();
    return pugi::xml_node();
}

// The numbers of a geometry string such as "{{1,2},{3,4}}" or "{5,6}".
bool numbers(const pugi::xml_node& value, float* out, std::size_t count) {
    if (std::strcmp(value.name(), "string") != 0) return false;
    std::string text = value.child_value();
    // "{{1,2},{3,4}}" becomes "  1 2   3 4  ", and strtof skips the blanks before each number.
    for (char& c : text)
        if (c == '{' || c == '}' || c == ',') c = ' ';
    const char* p = text.c_str();
    for (std::size_t i = 0; i < count; ++i) {
        char* end = nullptr;
        out[i] = std::strtof(p, &end);
        // "nan", "inf" and values past the float range would give a picture no size or place.
        if (end == p || !std::isfinite(out[i])) return false;
        p = end;
    }
    while (*p == ' ' || *p == '\t') ++p;
    // Leftover text means too many numbers: "{1,2,3}" read for two values stops at the 3 and is
    // refused.
    return *p == '\0';
}

bool readFrame(const pugi::xml_node& dict, SheetFrame* frame) {
    if (std::strcmp(dict.name(), "dict") != 0) return false;
    float r[4];
    if (!numbers(lookup(dict, "frame"), r, 4) || r[2] < 0 || r[3] < 0) return false;
    frame->rect = Rect(r[0], r[1], r[2], r[3]);

    if (pugi::xml_node rotated = lookup(dict, "rotated")) {
        if (std::strcmp(rotated.name(), "true") == 0)
            frame->rotated = true;
        else if (std::strcmp(rotated.name(), "false") != 0)
            return false;
    }

    // A frame without sourceSize counts as untrimmed. This must be settled before the offset,
    // which may be worked out from originalSize.
    frame->originalSize = frame->rect.size;
    if (pugi::xml_node size = lookup(dict, "sourceSize")) {
        float s[2];
        if (!numbers(size, s, 2) || s[0] < 0 || s[1] < 0) return false;
        frame->originalSize = Size(s[0], s[1]);
    }

    float o[2];
    if (pugi::xml_node offset = lookup(dict, "offset")) {
        if (!numbers(offset, o, 2)) return false;
        frame->offset = Vec2(o[0], o[1]);
    } else if (pugi::xml_node trim = lookup(dict, "sourceColorRect")) {
        // Without an offset, the trimmed rectangle (y down) says where the picture sits.
        float t[4];
        if (!numbers(trim, t, 4)) return false;
        const Size& full = frame->originalSize;
        // Centre of the trimmed part relative to the centre of the full picture, with y turned up.
        // For a 100x80 picture trimmed to {10,20,40,30}, x is 10+20-50 = -20 and y is 40-(20+15) =
        // 5.
        frame->offset = Vec2(t[0] + t[2] / 2 - full.width / 2, full.height / 2 - (t[1] + t[3] / 2));
    }
    return true;
}

}  // namespace

bool readSpriteSheet(const std::string& path, SheetDescription* out, std::string* error) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    if (!parsed) {
        *error = parsed.status == pugi::status_file_not_found
                     ? std::string("no such file")
                     : std::string("not readable XML (") + parsed.description() + ")";
        return false;
    }
    const pugi::xml_node root = doc.child("plist").child("dict");
    const pugi::xml_node frames = lookup(root, "frames");
    if (!root || std::strcmp(frames.name(), "dict") != 0) {
        *error = "no frames dictionary";
        return false;
    }
    const pugi::xml_node page = lookup(lookup(root, "metadata"), "textureFileName");
    if (std::strcmp(page.name(), "string") != 0 || page.child_value()[0] == '\0') {
        *error = "no metadata/textureFileName";
        return false;
    }
    out->pageFile = page.child_value();

    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        SheetFrame frame;
        frame.name = key.child_value();
        if (readFrame(key.next_sibling(), &frame))
            out->frames.push_back(frame);
        else
            out->badFrames.push_back(frame.name);
    }
    return true;
}

}  // namespace engine
