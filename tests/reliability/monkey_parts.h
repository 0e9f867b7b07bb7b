#pragma once

// What the monkey's files share: the state line's shape and the fingers it uses.

#include <nlohmann/json.hpp>

#include "engine/geometry.h"

namespace reliability::monkey_parts {

// The bot plays with finger 0; the monkey's own fingers are 1 to 5.
constexpr int kFirstMonkeyFinger = 1, kLastMonkeyFinger = 5;

// `j[key]`, or null when there is none.
inline const nlohmann::json& field(const nlohmann::json& j, const char* key) {
    static const nlohmann::json null;
    auto it = j.find(key);
    return it == j.end() ? null : *it;
}

// The centre of a {x, y, w, h} box of the state line.
inline engine::Vec2 centreOf(const nlohmann::json& box) {
    return {box.value("x", 0.0f) + box.value("w", 0.0f) / 2,
            box.value("y", 0.0f) + box.value("h", 0.0f) / 2};
}

}  // namespace reliability::monkey_parts
