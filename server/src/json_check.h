#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace pitcrew::server {

using Json = nlohmann::json;

enum class JsonKind { String, Integer };

// One member of a request's object: its name, kind, whether it must be there, and bounds (the
// length in bytes of a string, the range of an integer).
struct JsonMember {
    const char* name;
    JsonKind kind;
    bool required = true;
    std::int64_t min = 0;
    std::int64_t max = std::numeric_limits<std::int64_t>::max();
};

// The body as one JSON object, checked against `members`: nothing missing, nothing unknown,
// nothing of another kind or out of bounds. Throws ApiError bad_request otherwise.
Json checkedBody(const std::string& body, std::initializer_list<JsonMember> members);

// A display name: 1 to 64 characters of valid UTF-8, no control characters, not only spaces.
bool isValidName(const std::string& name);

}  // namespace pitcrew::server
