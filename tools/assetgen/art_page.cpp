#include "art_page.h"

#include <cairo.h>

#include "art_kit.h"

namespace assetgen {

using namespace palette;

namespace {

// The tyre on a dark square, the whole square painted: home screens cut icons into circles
// or rounded squares, so everything that matters stays in the middle 60 %.
void paintIcon(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, {0.1, 0.16, 0.3, 1}, {0.03, 0.05, 0.1, 1});
    const double r = w * 0.28;
    circlePath(cr, w / 2, h / 2, r * 1.08);
    fillPath(cr, kAmber);
    drawTire(cr, w / 2, h / 2, r, {1, 0.85, 0.1, 1}, false);
}

bool writeIcon(const std::string& path, int size) {
    cairo_surface_t* surface = renderPicture({"icon", size, size, paintIcon});
    const bool ok = writePng(surface, path);
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace

bool writePageArt(const std::string& dir) {
    return writeIcon(dir + "/icon-192.png", 192) && writeIcon(dir + "/icon-512.png", 512) &&
           writeIcon(dir + "/apple-touch-icon.png", 180);
}

}  // namespace assetgen
