/*
 * Renders a Picture through its painter onto a transparent Cairo surface and saves surfaces as
 * PNG, reporting a failed write through the return value.
 */
#include "picture.h"

#include <cstdio>

#include "text.h"

namespace assetgen {

cairo_surface_t* renderPicture(const Picture& picture) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Has to come before the painter runs, so that text it draws is logged under this picture's
    // name.
    beginPicture(picture.name);
    if (picture.paint) picture.paint(cr, picture.width, picture.height);
    cairo_destroy(cr);
    // Completes pending drawing before the caller reads the pixels.
    cairo_surface_flush(surface);
    return surface;
}

bool writePng(cairo_surface_t* surface, const std::string& path) {
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(),
                     cairo_status_to_string(status));
        return false;
    }
    return true;
}

}  // namespace assetgen
