#pragma once

#include <cairo.h>

#include <functional>
#include <string>

namespace assetgen {

// Draws a picture into a cleared, transparent w x h canvas (pixels, origin top-left, y down).
using Painter = std::function<void(cairo_t* cr, double w, double h)>;

struct Picture {
    std::string name;  // file or sprite-frame name, e.g. "SP_LugNut.png"
    int width = 0;
    int height = 0;
    Painter paint;
};

// Renders the picture into a new ARGB surface; the caller destroys it.
cairo_surface_t* renderPicture(const Picture& picture);

// Writes `surface` as PNG; false (with a message on stderr) when the file cannot be written.
bool writePng(cairo_surface_t* surface, const std::string& path);

}  // namespace assetgen
