#include "picture_size.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine::detail {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Enough for every header but a JPEG's, whose size comes after its other segments (an
// embedded thumbnail or colour profile can be long: those are read up to kJpegSearch).
constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kJpegSearch = 1 << 20;

std::uint32_t bigEndian16(const unsigned char* p) {
    return std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]);
}
std::uint32_t bigEndian32(const unsigned char* p) {
    return bigEndian16(p) << 16 | bigEndian16(p + 2);
}
std::uint32_t littleEndian16(const unsigned char* p) {
    return std::uint32_t(p[1]) << 8 | std::uint32_t(p[0]);
}
std::uint32_t littleEndian32(const unsigned char* p) {
    return littleEndian16(p + 2) << 16 | littleEndian16(p);
}

// Sides beyond this are no real header (PNG limits a side to 2^31 - 1).
bool plausible(std::int64_t w, std::int64_t h) {
    return w > 0 && h > 0 && w <= 0x7fffffff && h <= 0x7fffffff;
}

bool pngSize(const unsigned char* h, std::size_t n, std::int64_t* w, std::int64_t* ht) {
    // The signature, then the first chunk, which must be the 13-byte header: its length,
    // its name, then the width and height as 32-bit big-endian numbers.
    if (n < 24 || std::memcmp(h, kPngSignature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0)
        return false;
    *w = bigEndian32(h + 16);
    *ht = bigEndian32(h + 20);
    return true;
}

bool gifSize(const unsigned char* h, std::size_t n, std::int64_t* w, std::int64_t* ht) {
    if (n < 10 || (std::memcmp(h, "GIF87a", 6) != 0 && std::memcmp(h, "GIF89a", 6) != 0))
        return false;
    *w = littleEndian16(h + 6);
    *ht = littleEndian16(h + 8);
    return true;
}

bool bmpSize(const unsigned char* h, std::size_t n, std::int64_t* w, std::int64_t* ht) {
    if (n < 26 || h[0] != 'B' || h[1] != 'M') return false;
    if (littleEndian32(h + 14) == 12) {  // the old OS/2 header: 16-bit sides
        *w = littleEndian16(h + 18);
        *ht = littleEndian16(h + 20);
    } else {  // a negative height is a picture stored top row first
        *w = std::int32_t(littleEndian32(h + 18));
        *ht = std::int32_t(littleEndian32(h + 22));
        if (*ht < 0) *ht = -*ht;
    }
    return true;
}

// A WebP is a RIFF file; its first chunk, lossless (VP8L) or extended (VP8X), holds the
// size. A lossy one (VP8) keeps it in its first frame: no size is read for it.
bool webpSize(const unsigned char* h, std::size_t n, std::int64_t* w, std::int64_t* ht) {
    if (n < 30 || std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 8, "WEBP", 4) != 0)
        return false;
    if (std::memcmp(h + 12, "VP8L", 4) == 0 && h[20] == 0x2f) {
        // 14 bits of width - 1, then 14 bits of height - 1.
        const std::uint32_t bits = littleEndian32(h + 21);
        *w = (bits & 0x3fff) + 1;
        *ht = ((bits >> 14) & 0x3fff) + 1;
        return true;
    }
    if (std::memcmp(h + 12, "VP8X", 4) == 0) {
        *w = (littleEndian32(h + 24) & 0xffffff) + 1;
        *ht = (littleEndian32(h + 27) & 0xffffff) + 1;
        return true;
    }
    return false;
}

// Walks the segments up to the frame header (a SOF marker), which holds the size.
bool jpegSize(std::ifstream& in, std::int64_t* w, std::int64_t* ht) {
    in.clear();
    in.seekg(2);
    std::vector<unsigned char> seg(7);
    for (std::size_t at = 2; at < kJpegSearch;) {
        int c = in.get();
        if (c != 0xFF) return false;
        while ((c = in.get()) == 0xFF) {
        }
        if (c == EOF) return false;
        const int marker = c;
        at += 2;
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xD9 || marker == 0xDA) return false;  // the end, or the data: no size
        if (!in.read(reinterpret_cast<char*>(seg.data()), 2)) return false;
        const std::uint32_t length = bigEndian16(seg.data());
        if (length < 2) return false;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || !in.read(reinterpret_cast<char*>(seg.data()), 5)) return false;
            *ht = bigEndian16(seg.data() + 1);
            *w = bigEndian16(seg.data() + 3);
            return true;
        }
        in.seekg(length - 2, std::ios::cur);
        at += length;
    }
    return false;
}

}  // namespace

const char* formatName(PictureFormat format) {
    switch (format) {
        case PictureFormat::Png:
            return "PNG";
        case PictureFormat::Jpeg:
            return "JPEG";
        case PictureFormat::Gif:
            return "GIF";
        case PictureFormat::Bmp:
            return "BMP";
        case PictureFormat::Webp:
            return "WebP";
    }
    return "?";
}

PictureSize readPictureSize(const std::string& path, PictureFormat* format, int* width,
                            int* height) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return PictureSize::Unreadable;
    unsigned char header[kHeaderBytes] = {};
    in.read(reinterpret_cast<char*>(header), kHeaderBytes);
    const std::size_t n = std::size_t(in.gcount());
    std::int64_t w = 0, h = 0;
    if (pngSize(header, n, &w, &h)) {
        *format = PictureFormat::Png;
    } else if (gifSize(header, n, &w, &h)) {
        *format = PictureFormat::Gif;
    } else if (bmpSize(header, n, &w, &h)) {
        *format = PictureFormat::Bmp;
    } else if (webpSize(header, n, &w, &h)) {
        *format = PictureFormat::Webp;
    } else if (n >= 3 && header[0] == 0xFF && header[1] == 0xD8 && jpegSize(in, &w, &h)) {
        *format = PictureFormat::Jpeg;
    } else {
        return PictureSize::Unknown;
    }
    if (!plausible(w, h)) return PictureSize::Unknown;
    *width = int(w);
    *height = int(h);
    return PictureSize::Known;
}

}  // namespace engine::detail
