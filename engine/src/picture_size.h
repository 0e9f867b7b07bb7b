#pragma once

#include <string>

namespace engine::detail {

// What the file's first bytes say about the picture, read before anything is decoded.
enum class PictureSize {
    Known,       // a PNG: *width and *height hold its size
    NotAPng,     // another format (or none): only decoding can tell
    Unreadable,  // the file cannot be opened or read
};

// Reads the size from a PNG's header chunk (24 bytes); nothing else of the file is read.
PictureSize readPictureSize(const std::string& path, int* width, int* height);

}  // namespace engine::detail
