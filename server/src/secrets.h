#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace pitcrew::server {

// `count` bytes from the system's cryptographic random source.
std::string randomBytes(std::size_t count);
// 32 lower-case hex characters of fresh randomness: player, match and job ids.
std::string randomId();
// Six characters from the invite alphabet (no I, O, 0 or 1), evenly drawn.
std::string randomInviteCode();
// A fresh secret: `bytes` random bytes in base64url without padding.
std::string randomSecret(std::size_t bytes = 32);

std::string sha256Hex(const std::string& data);
// Equal strings, in a time that does not depend on where they first differ.
bool constantTimeEqual(const std::string& a, const std::string& b);

std::string base64UrlEncode(const std::string& bytes);
std::string base64Encode(const std::string& bytes);
// Standard base64 (with or without padding); none when `text` is not base64.
std::optional<std::string> base64Decode(const std::string& text);

bool isLowerHex(const std::string& text, std::size_t length);

}  // namespace pitcrew::server
