#pragma once

#include <string>

namespace engine::detail {

// The picture formats whose size the engine reads from the header, before anything is
// decoded: a file of any other format could declare a size past every limit and only be
// refused once decoded.
enum class PictureFormat { Png, Jpeg, Gif, Bmp, Webp };

// What the file's first bytes say about the picture.
enum class PictureSize {
    Known,       // *format, *width and *height hold what the header says
    Unknown,     // not one of PictureFormat, or a header that gives no size
    Unreadable,  // the file cannot be opened or read
};

PictureSize readPictureSize(const std::string& path, PictureFormat* format, int* width,
                            int* height);

// "PNG", "JPEG", "GIF", "BMP", "WebP".
const char* formatName(PictureFormat format);

}  // namespace engine::detail
