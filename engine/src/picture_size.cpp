#include "picture_size.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine::detail {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The signature, then the first chunk, which must be the 13-byte header: its length, its
// name, then the width and height as 32-bit big-endian numbers.
constexpr std::size_t kHeaderBytes = 24;

std::uint32_t bigEndian(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}

}  // namespace

PictureSize readPictureSize(const std::string& path, int* width, int* height) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return PictureSize::Unreadable;
    unsigned char header[kHeaderBytes] = {};
    in.read(reinterpret_cast<char*>(header), kHeaderBytes);
    if (std::size_t(in.gcount()) < kHeaderBytes ||
        std::memcmp(header, kSignature, sizeof kSignature) != 0 ||
        std::memcmp(header + 12, "IHDR", 4) != 0)
        return PictureSize::NotAPng;
    const std::uint32_t w = bigEndian(header + 16), h = bigEndian(header + 20);
    // PNG limits each side to 2^31 - 1; anything beyond is not a PNG header at all.
    if (w > 0x7fffffffu || h > 0x7fffffffu) return PictureSize::NotAPng;
    *width = int(w);
    *height = int(h);
    return PictureSize::Known;
}

}  // namespace engine::detail
