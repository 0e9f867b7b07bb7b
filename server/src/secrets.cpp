/*
 * Draws random ids, invite codes and secrets, hashes and compares strings, and converts bytes to
 * and from hex and base64. The other random helpers start from randomBytes, which throws rather
 * than return an unfilled buffer, and differ in how they spell the bytes. Both base64 encoders
 * share encode and differ in alphabet and padding. base64Decode reads the standard alphabet alone,
 * so text from base64UrlEncode that contains '-' or '_' is refused.
 */
#include "secrets.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace pitcrew::server {
namespace {

const char kHex[] = "0123456789abcdef";
const char kInviteAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
const char kBase64Url[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The loop variable is unsigned so that a byte such as 0xAF gives the indexes 10 and 15; a signed
// char could give a negative index.
std::string hex(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

}  // namespace

std::string randomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), int(count)) != 1)
        throw std::runtime_error("no randomness");
    return bytes;
}

std::string randomId() {
    return hex(randomBytes(16));
}

std::string randomInviteCode() {
    // 256 is a multiple of the alphabet's 32 letters, so every letter is equally likely.
    static_assert(sizeof(kInviteAlphabet) - 1 == 32);
    std::string code;
    for (unsigned char b : randomBytes(6)) code += kInviteAlphabet[b % 32];
    return code;
}

// The default 32 bytes give 43 characters: ten groups of three bytes make 40, and the last two
// bytes make 3 more.
std::string randomSecret(std::size_t bytes) {
    return base64UrlEncode(randomBytes(bytes));
}

std::string sha256Hex(const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("sha256 failed");
    return hex(std::string(reinterpret_cast<char*>(digest), size));
}

bool constantTimeEqual(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    // Differences are gathered with OR and tested after the loop, so strings of equal length are
    // read to the end wherever they differ.
    for (std::size_t i = 0; i < a.size(); ++i) difference |= (a[i] ^ b[i]);
    return difference == 0;
}

namespace {
std::string encode(const std::string& bytes, const char* alphabet, bool pad) {
    std::string out;
    std::size_t i = 0;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2);
        for (int s = 18; s >= 0; s -= 6) out += alphabet[(v >> s) & 63];
    }
    // One byte is left: its 8 bits need two characters, so 'A' (0x41) becomes "QQ", followed by
    // "==" when padded.
    if (i + 1 == bytes.size()) {
        const unsigned v = byte(i) << 16;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        if (pad) out += "==";
    } else if (i + 2 == bytes.size()) {
        const unsigned v = (byte(i) << 16) | (byte(i + 1) << 8);
        for (int s = 18; s >= 6; s -= 6) out += alphabet[(v >> s) & 63];
        if (pad) out += "=";
    }
    return out;
}
}  // namespace

std::string base64UrlEncode(const std::string& bytes) {
    return encode(bytes, kBase64Url, false);
}

std::string base64Encode(const std::string& bytes) {
    static const char kBase64[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    return encode(bytes, kBase64, true);
}

std::optional<std::string> base64Decode(const std::string& text) {
    std::size_t length = text.size();
    while (length > 0 && text[length - 1] == '=' && text.size() - length < 2) --length;
    // A lone last character carries 6 bits, too few for a byte, so no valid text has this length.
    if (length % 4 == 1) return std::nullopt;
    // Padding, once used, must complete a group of four: "QQ" and "QQ==" pass, "QQ=" does not.
    if (length != text.size() && text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(length * 3 / 4);
    unsigned value = 0;
    int bits = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text[i];
        int d;
        if (c >= 'A' && c <= 'Z') {
            d = c - 'A';
        } else if (c >= 'a' && c <= 'z') {
            d = c - 'a' + 26;
        } else if (c >= '0' && c <= '9') {
            d = c - '0' + 52;
        } else if (c == '+') {
            d = 62;
        } else if (c == '/') {
            d = 63;
        } else {
            return std::nullopt;
        }
        // Older high bits are shifted out of value, which loses nothing: at most the low 12 bits
        // are still needed.
        value = (value << 6) | unsigned(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((value >> bits) & 0xff);
        }
    }
    // Leftover bits of the last character must be zero, so every text has one decoding.
    if (bits > 0 && (value & ((1u << bits) - 1)) != 0) return std::nullopt;
    return out;
}

bool isLowerHex(const std::string& text, std::size_t length) {
    if (text.size() != length) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace pitcrew::server
