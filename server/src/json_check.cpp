/*
 * Checks input from clients before the rest of the server uses it. checkedBody parses a JSON
 * object and holds it against a list of permitted members, throwing a 400 ApiError at the first
 * mismatch, so its caller can read required members without further checks. isValidName decodes a
 * name as UTF-8 by hand and answers yes or no.
 */
#include "json_check.h"

#include "api_error.h"

namespace pitcrew::server {
namespace {

constexpr std::size_t kLongestName = 64;

[[noreturn]] void refuse(const std::string& why) {
    throw ApiError(400, "bad_request", why);
}

}  // namespace

Json checkedBody(const std::string& body, std::initializer_list<JsonMember> members) {
    // An empty body counts as {}, so it passes when no member is required. With exceptions
    // switched off, broken JSON comes back as a discarded value.
    Json value = Json::parse(body.empty() ? std::string("{}") : body, nullptr, false);
    if (value.is_discarded()) refuse("body is not JSON");
    if (!value.is_object()) refuse("body is not an object");
    for (auto it = value.begin(); it != value.end(); ++it) {
        bool known = false;
        for (const auto& m : members) known = known || it.key() == m.name;
        if (!known) refuse("unknown member \"" + it.key() + "\"");
    }
    for (const auto& m : members) {
        const auto found = value.find(m.name);
        if (found == value.end()) {
            if (m.required) refuse(std::string("missing member \"") + m.name + "\"");
            continue;
        }
        if (m.kind == JsonKind::String) {
            if (!found->is_string()) refuse(std::string("\"") + m.name + "\" is not a string");
            // The bounds of a string count bytes, not characters: "é" has size 2.
            const auto size = std::int64_t(found->get_ref<const std::string&>().size());
            if (size < m.min || size > m.max)
                refuse(std::string("\"") + m.name + "\" has a length out of bounds");
        } else {
            if (!found->is_number_integer())
                refuse(std::string("\"") + m.name + "\" is not an integer");
            // Unsigned values past the signed range are out of bounds too.
            if (found->is_number_unsigned() &&
                found->get<std::uint64_t>() >
                    std::uint64_t(std::numeric_limits<std::int64_t>::max()))
                refuse(std::string("\"") + m.name + "\" is out of bounds");
            const auto n = found->get<std::int64_t>();
            if (n < m.min || n > m.max) refuse(std::string("\"") + m.name + "\" is out of bounds");
        }
    }
    return value;
}

bool isValidName(const std::string& name) {
    std::size_t characters = 0;
    bool visible = false;
    for (std::size_t i = 0; i < name.size();) {
        const unsigned char lead = static_cast<unsigned char>(name[i]);
        std::size_t length;
        char32_t c;
        // The lead byte gives the length and the top bits of the code point. C0 and C1 are left
        // out because they could only start overlong forms, and F5 upwards would pass U+10FFFF.
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the name is refused before its missing bytes are read.
        if (i + length > name.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char b = static_cast<unsigned char>(name[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            // Each following byte adds six bits: for C3 A9, c starts as 3 and becomes (3 << 6) |
            // 0x29 = 0xE9, "é".
            c = (c << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
            (c >= 0xD800 && c <= 0xDFFF))
            return false;
        // Control characters and the two Unicode line separators would break a name over lines or
        // hide in it.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029) return false;
        // Plain, no-break and ideographic spaces are allowed inside a name, but a name of nothing
        // else is refused.
        if (c != ' ' && c != 0xA0 && c != 0x3000) visible = true;
        i += length;
        ++characters;
    }
    // The limit counts code points, so 64 of them may take up to 256 bytes. The empty name fails
    // here too.
    return characters >= 1 && characters <= kLongestName && visible;
}

}  // namespace pitcrew::server
