/*
 * Packs a sheet's frames into one PNG page and writes a property list saying where each frame
 * lies. writeSpriteSheet makes one Placement per frame, packShelves fills in the positions and
 * returns the page height, and drawFrame and plistText then read those same placements, so image
 * and list agree. Packing therefore has to finish before the page surface is created. The page is
 * saved and logged first, and a failure there stops the property list from being written.
 */
#include "sprite_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace assetgen {

namespace {

// Transparent gap around every frame so filtering never bleeds a neighbour in.
const int kPadding = 2;
const int kPageWidth = 1024;

// Refers to a picture owned by the sheet, which must outlive it. The stored sizes are those on the
// page: a 40 x 100 picture that is rotated takes up 100 x 40.
struct Placement {
    const Picture* picture;
    bool rotated;
    int x = 0, y = 0;  // top-left on the page
    int storedWidth() const { return rotated ? picture->height : picture->width; }
    int storedHeight() const { return rotated ? picture->width : picture->height; }
};

// Shelf packing, tallest first: simple and good enough for a few dozen frames.
int packShelves(std::vector<Placement>& placements, int pageWidth) {
    // Sorting pointers leaves the placements themselves in sheet order, which is the order the
    // property list uses. The vector must not grow while these pointers are in use.
    std::vector<Placement*> order;
    for (Placement& p : placements) order.push_back(&p);
    // A stable sort keeps frames of equal height in sheet order, so the same input gives the same
    // layout.
    std::stable_sort(order.begin(), order.end(), [](const Placement* a, const Placement* b) {
        return a->storedHeight() > b->storedHeight();
    });
    int x = kPadding, y = kPadding, shelfHeight = 0;
    for (Placement* p : order) {
        // Starts a new shelf when the frame and its right-hand padding would cross the page edge.
        // On a 1024 page, a 500 wide frame moves x from 2 to 504; a 520 wide one would then need
        // 1026 and wraps. The second test stops an empty shelf from being closed.
        if (x + p->storedWidth() + kPadding > pageWidth && x > kPadding) {
            y += shelfHeight + kPadding;
            x = kPadding;
            shelfHeight = 0;
        }
        p->x = x;
        p->y = y;
        x += p->storedWidth() + kPadding;
        // The sort makes the first frame of a shelf its tallest, so this sets the height once per
        // shelf.
        shelfHeight = std::max(shelfHeight, p->storedHeight());
    }
    // Adds the last shelf, which the loop never closes, and the bottom padding. With no frames the
    // result is 4, still a valid surface height.
    return y + shelfHeight + kPadding;
}

void drawFrame(cairo_t* page, const Placement& p) {
    cairo_surface_t* art = renderPicture(*p.picture);
    cairo_save(page);
    if (p.rotated) {
        // Turned clockwise: the picture's top edge runs down the right side of its region.
        cairo_translate(page, p.x + p.picture->height, p.y);
        // The quarter turn sends picture point (u, v) to (-v, u), and the shift by the height
        // brings it back into the region. For a 40 x 100 picture, the top-left corner lands at
        // (p.x + 100, p.y) and the bottom-left at (p.x, p.y).
        cairo_rotate(page, M_PI / 2);
    } else {
        cairo_translate(page, p.x, p.y);
    }
    cairo_set_source_surface(page, art, 0, 0);
    cairo_paint(page);
    cairo_restore(page);
    cairo_surface_destroy(art);
}

std::string plistText(const std::vector<Placement>& placements, int pageWidth, int pageHeight,
                      const std::string& pageName) {
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      << "<plist version=\"1.0\">\n"
      << "    <dict>\n"
      << "        <key>frames</key>\n"
      << "        <dict>\n";
    for (const Placement& p : placements) {
        // Sizes are listed as the picture's own, unturned, even for a rotated frame; the rotated
        // flag tells the reader that the region on the page has them swapped.
        int w = p.picture->width, h = p.picture->height;
        s << "            <key>" << p.picture->name << "</key>\n"
          << "            <dict>\n"
          << "                <key>frame</key>\n"
          << "                <string>{{" << p.x << ',' << p.y << "},{" << w << ',' << h
          << "}}</string>\n"
          << "                <key>offset</key>\n"
          << "                <string>{0,0}</string>\n"
          << "                <key>rotated</key>\n"
          << "                " << (p.rotated ? "<true/>" : "<false/>") << "\n"
          << "                <key>sourceColorRect</key>\n"
          << "                <string>{{0,0},{" << w << ',' << h << "}}</string>\n"
          << "                <key>sourceSize</key>\n"
          << "                <string>{" << w << ',' << h << "}</string>\n"
          << "            </dict>\n";
    }
    s << "        </dict>\n"
      << "        <key>metadata</key>\n"
      << "        <dict>\n"
      << "            <key>format</key>\n"
      << "            <integer>2</integer>\n"
      << "            <key>size</key>\n"
      << "            <string>{" << pageWidth << ',' << pageHeight << "}</string>\n"
      << "            <key>textureFileName</key>\n"
      << "            <string>" << pageName << "</string>\n"
      << "        </dict>\n"
      << "    </dict>\n"
      << "</plist>\n";
    return s.str();
}

}  // namespace

std::string pageNameOf(const SheetContent& sheet) {
    std::string base = sheet.plistName;
    std::size_t dot = base.rfind('.');
    // Only the last extension is replaced; a name without a dot simply gains ".png".
    if (dot != std::string::npos) base.erase(dot);
    return base + ".png";
}

bool writeSpriteSheet(const SheetContent& sheet, const std::string& dir, OutputLog& log) {
    std::vector<Placement> placements;
    int widest = 0;
    for (const Picture& frame : sheet.frames) {
        placements.push_back({&frame, frame.name == sheet.rotatedFrame});
        widest = std::max(widest, placements.back().storedWidth());
    }
    // The page grows beyond its usual width when a single frame plus padding on both sides needs
    // more, so every frame fits on a shelf.
    int pageWidth = std::max(kPageWidth, widest + 2 * kPadding);
    int pageHeight = packShelves(placements, pageWidth);

    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageWidth, pageHeight);
    cairo_t* cr = cairo_create(page);
    for (const Placement& p : placements) drawFrame(cr, p);
    cairo_destroy(cr);

    std::string pageName = pageNameOf(sheet);
    bool ok = writePng(page, dir + "/" + pageName);
    cairo_surface_destroy(page);
    if (!ok) return false;
    // Logged only after a successful write, so the log never lists a page that failed.
    log.add(FileKind::Page, pageName);

    std::ofstream plist(dir + "/" + sheet.plistName, std::ios::trunc);
    plist << plistText(placements, pageWidth, pageHeight, pageName);
    plist.close();
    if (!plist) {
        std::fprintf(stderr, "assetgen: cannot write %s/%s\n", dir.c_str(),
                     sheet.plistName.c_str());
        return false;
    }
    log.add(FileKind::Sheet, sheet.plistName);
    return true;
}

}  // namespace assetgen
