/*
 * Holds the shared drawing pieces: captions, buttons, panels, icons, a chequer pattern and the
 * tire. The draw functions paint at once on the given context, while the Art functions copy their
 * arguments into a Painter that fills a whole picture later. Measures are mostly fractions of the
 * size passed in, so one routine serves many picture sizes, with minimum widths where a line would
 * get too thin. Line join and cap are state of the cairo context, so icons that change them set
 * miter and butt again before they return.
 */
#include "art_kit.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

using namespace palette;

TextStyle captionStyle(double size, const Rgba& fill) {
    TextStyle s;
    s.size = size;
    s.fill = fill;
    s.outline = withAlpha(kInk, 0.95);
    // The outline is 8% of the text size but at least 1.5: size 30 gets 2.4, and sizes below 18.75
    // get the minimum.
    s.outlineWidth = std::max(1.5, size * 0.08);
    return s;
}

// The height limit is normally 78% of the picture. If kReadableTextSize is larger the limit rises
// to it, but never past 92%: for a height of 20 it lies between 15.6 and 18.4. The text is
// captured by value because the painter runs after this function has returned.
Painter captionArt(const std::string& text, const Rgba& fill) {
    return [text, fill](cairo_t* cr, double w, double h) {
        // Readable first: a short picture gets capitals filling most of its height.
        double size = fitTextSize(cr, text, w * 0.94,
                                  std::max(h * 0.78, std::min(kReadableTextSize, h * 0.92)));
        drawText(cr, text, w / 2, h / 2, captionStyle(size, fill));
    };
}

void drawPillButton(cairo_t* cr, double x, double y, double w, double h, const std::string& text,
                    const Rgba& face, ButtonLook look) {
    bool down = look == ButtonLook::Down;
    double r = h * 0.32;
    // With h = 100 the inset is 6, and the raised face covers y 6 to 91 while its lip reaches 97,
    // so 6 units of lip show below.
    double inset = h * 0.06;
    if (!down) {
        // Raised: a darker lip below the face.
        roundedRectPath(cr, x + inset, y + inset * 2, w - 2 * inset, h - 2.5 * inset, r);
        fillPath(cr, darker(face, 0.55));
    }
    // Pressed, the face drops by half an inset, to y 9 to 94 for h = 100, and has neither lip nor
    // gloss.
    double fy = down ? y + inset * 1.5 : y + inset;
    double fh = h - 2.5 * inset;
    roundedRectPath(cr, x + inset, fy, w - 2 * inset, fh, r);
    Rgba top = down ? darker(face, 0.2) : lighter(face, 0.25);
    Rgba bottom = down ? darker(face, 0.45) : darker(face, 0.15);
    fillVertical(cr, fy, fy + fh, top, bottom);
    // The fill used up the path, so it is built again for the border.
    roundedRectPath(cr, x + inset, fy, w - 2 * inset, fh, r);
    strokePath(cr, std::max(2.0, h * 0.045), down ? kAmber : withAlpha(kInk, 0.9));
    if (!down) {
        // Gloss on the upper half.
        roundedRectPath(cr, x + inset * 2.5, fy + inset * 0.8, w - 5 * inset, fh * 0.38, r * 0.7);
        fillPath(cr, {1, 1, 1, 0.18});
    }
    // The height limit is half the face or kReadableTextSize, whichever is larger, so low buttons
    // keep legible text; the width limit still applies.
    double size =
        fitTextSize(cr, text, (w - 4 * inset) * 0.92, std::max(fh * 0.5, kReadableTextSize));
    // Text is centred on the face rather than on the whole button, so it moves down with the face
    // when pressed.
    drawText(cr, text, x + w / 2, fy + fh / 2, captionStyle(size, down ? kAmber : kWhite));
}

Painter pillButtonArt(const std::string& text, const Rgba& face, ButtonLook look) {
    return [text, face, look](cairo_t* cr, double w, double h) {
        drawPillButton(cr, 0, 0, w, h, text, face, look);
    };
}

void drawRoundButton(cairo_t* cr, double cx, double cy, double radius, IconDrawer icon,
                     const Rgba& face, ButtonLook look) {
    bool down = look == ButtonLook::Down;
    if (!down) {
        circlePath(cr, cx, cy + radius * 0.06, radius * 0.97);
        fillPath(cr, darker(face, 0.55));
    }
    // For a radius of 100 the raised face has radius 92 and sits 2 above the centre, leaving a
    // crescent of lip below. Pressed, it grows to 97 and sits 2 below the centre.
    double r = down ? radius * 0.97 : radius * 0.92;
    double fcy = down ? cy + radius * 0.02 : cy - radius * 0.02;
    circlePath(cr, cx, fcy, r);
    // The highlight is centred up and to the left. The far rim is about 1.46 r from there, so a
    // gradient radius of 1.5 r spans the whole face.
    fillRadial(cr, cx - r * 0.3, fcy - r * 0.35, r * 1.5,
               down ? darker(face, 0.1) : lighter(face, 0.35), darker(face, down ? 0.5 : 0.2));
    circlePath(cr, cx, fcy, r);
    strokePath(cr, std::max(2.0, radius * 0.06), down ? kAmber : withAlpha(kInk, 0.9));
    // The icon's square has a half diagonal of about 0.81 r, so even its corners stay inside the
    // face. It follows the face's centre and shifts with a press.
    double s = r * 1.15;
    icon(cr, cx - s / 2, fcy - s / 2, s);
}

Painter roundButtonArt(IconDrawer icon, const Rgba& face, ButtonLook look) {
    return [icon, face, look](cairo_t* cr, double w, double h) {
        // The shorter side sets the radius, so the button stays round and centred in an oblong
        // picture.
        drawRoundButton(cr, w / 2, h / 2, std::min(w, h) / 2, icon, face, look);
    };
}

void drawPanel(cairo_t* cr, double x, double y, double w, double h, double radius, double opacity) {
    // The inset of 1.5 is half the border width, so the border's outer edge falls exactly on the
    // given rectangle.
    roundedRectPath(cr, x + 1.5, y + 1.5, w - 3, h - 3, radius);
    fillVertical(cr, y, y + h, withAlpha(lighter(kPanel, 0.06), opacity),
                 withAlpha(darker(kPanel, 0.2), opacity));
    roundedRectPath(cr, x + 1.5, y + 1.5, w - 3, h - 3, radius);
    // The opacity argument affects only the face; the border keeps its own 0.85.
    strokePath(cr, 3, withAlpha(kAmber, 0.85));
}

void iconPlay(cairo_t* cr, double x, double y, double s) {
    // The triangle extends further right than left, but its centroid is at about 0.49 of the
    // square, so it looks centred.
    cairo_move_to(cr, x + s * 0.34, y + s * 0.22);
    cairo_line_to(cr, x + s * 0.8, y + s * 0.5);
    cairo_line_to(cr, x + s * 0.34, y + s * 0.78);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    strokeKeep(cr, s * 0.05, kInk);
    fillPath(cr, kWhite);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

void iconQuestion(cairo_t* cr, double x, double y, double s) {
    drawText(cr, "?", x + s / 2, y + s / 2, captionStyle(s * 0.75));
}

void iconInfo(cairo_t* cr, double x, double y, double s) {
    drawText(cr, "i", x + s / 2, y + s / 2, captionStyle(s * 0.75));
}

// Takes the centre of the helmet, not the top left corner of a square. The shape is drawn facing
// right around the origin, so a horizontal scale of -1 turns it left without moving it.
void iconHelmet(cairo_t* cr, double cx, double cy, double s, const Rgba& shell, bool faceLeft) {
    double dir = faceLeft ? -1 : 1;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, dir, 1);
    cairo_move_to(cr, -s * 0.45, s * 0.35);
    cairo_curve_to(cr, -s * 0.55, -s * 0.2, -s * 0.2, -s * 0.48, s * 0.08, -s * 0.45);
    cairo_curve_to(cr, s * 0.4, -s * 0.42, s * 0.52, -s * 0.1, s * 0.5, s * 0.12);
    cairo_line_to(cr, s * 0.42, s * 0.35);
    cairo_close_path(cr);
    strokeKeep(cr, s * 0.06, kInk);
    fillPath(cr, shell);
    // Visor.
    cairo_move_to(cr, s * 0.05, -s * 0.12);
    cairo_line_to(cr, s * 0.5, -s * 0.1);
    cairo_line_to(cr, s * 0.48, s * 0.12);
    cairo_line_to(cr, s * 0.05, s * 0.1);
    cairo_close_path(cr);
    fillPath(cr, {0.15, 0.2, 0.3, 1});
    cairo_move_to(cr, s * 0.12, -s * 0.06);
    cairo_line_to(cr, s * 0.42, -s * 0.05);
    strokePath(cr, s * 0.03, {1, 1, 1, 0.5});
    // Stripe.
    cairo_move_to(cr, -s * 0.45, s * 0.05);
    cairo_curve_to(cr, -s * 0.3, -s * 0.05, -s * 0.1, -s * 0.3, s * 0.05, -s * 0.3);
    strokePath(cr, s * 0.07, kWhite);
    cairo_restore(cr);
}

void iconTwoHelmets(cairo_t* cr, double x, double y, double s) {
    // The helmets face each other and overlap in the middle, with the blue one in front because it
    // is drawn second.
    iconHelmet(cr, x + s * 0.28, y + s * 0.5, s * 0.6, kTeamOrange, false);
    iconHelmet(cr, x + s * 0.72, y + s * 0.5, s * 0.6, kTeamBlue, true);
}

void iconTrophy(cairo_t* cr, double x, double y, double s) {
    Rgba gold = {1.0, 0.8, 0.15, 1};
    // Round joins stay on for the whole trophy and are undone at the end.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Handles.
    circlePath(cr, x + s * 0.3, y + s * 0.33, s * 0.12);
    circlePath(cr, x + s * 0.7, y + s * 0.33, s * 0.12);
    // The handles are stroked before the cup so that the cup hides their inner parts.
    strokePath(cr, s * 0.05, darker(gold, 0.3));
    // Cup.
    cairo_move_to(cr, x + s * 0.28, y + s * 0.18);
    cairo_line_to(cr, x + s * 0.72, y + s * 0.18);
    cairo_curve_to(cr, x + s * 0.72, y + s * 0.5, x + s * 0.6, y + s * 0.58, x + s * 0.5,
                   y + s * 0.6);
    cairo_curve_to(cr, x + s * 0.4, y + s * 0.58, x + s * 0.28, y + s * 0.5, x + s * 0.28,
                   y + s * 0.18);
    cairo_close_path(cr);
    strokeKeep(cr, s * 0.04, kInk);
    fillPath(cr, gold);
    // Stem and base.
    cairo_rectangle(cr, x + s * 0.46, y + s * 0.58, s * 0.08, s * 0.14);
    fillPath(cr, darker(gold, 0.2));
    roundedRectPath(cr, x + s * 0.32, y + s * 0.72, s * 0.36, s * 0.1, s * 0.02);
    strokeKeep(cr, s * 0.03, kInk);
    fillPath(cr, darker(gold, 0.1));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

void iconHome(cairo_t* cr, double x, double y, double s) {
    cairo_move_to(cr, x + s * 0.5, y + s * 0.18);
    cairo_line_to(cr, x + s * 0.85, y + s * 0.5);
    cairo_line_to(cr, x + s * 0.74, y + s * 0.5);
    cairo_line_to(cr, x + s * 0.74, y + s * 0.8);
    cairo_line_to(cr, x + s * 0.26, y + s * 0.8);
    cairo_line_to(cr, x + s * 0.26, y + s * 0.5);
    cairo_line_to(cr, x + s * 0.15, y + s * 0.5);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    strokeKeep(cr, s * 0.05, kInk);
    fillPath(cr, kWhite);
    // The door ends at 0.8, level with the foot of the walls, and is painted over the finished
    // white shape.
    cairo_rectangle(cr, x + s * 0.43, y + s * 0.6, s * 0.14, s * 0.2);
    fillPath(cr, kInk);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

void iconPower(cairo_t* cr, double x, double y, double s) {
    double cx = x + s / 2, cy = y + s * 0.53;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The whole symbol is drawn in ink first and then thinner in white, leaving an ink edge of
    // 0.035 s on both sides. Finishing ring and bar one after the other would put the bar's ink
    // over the white ring where they come close.
    for (int pass = 0; pass < 2; ++pass) {
        Rgba c = pass == 0 ? kInk : kWhite;
        double wdt = pass == 0 ? s * 0.16 : s * 0.09;
        cairo_new_path(cr);
        // The arc leaves a gap of 1.4 radians, about 80 degrees, centred at the top for the bar.
        cairo_arc(cr, cx, cy, s * 0.27, -M_PI / 2 + 0.7, -M_PI / 2 - 0.7 + 2 * M_PI);
        strokePath(cr, wdt, c);
        cairo_move_to(cr, cx, cy - s * 0.36);
        cairo_line_to(cr, cx, cy - s * 0.08);
        strokePath(cr, wdt, c);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void iconSpeaker(cairo_t* cr, double x, double y, double s, bool muted) {
    cairo_move_to(cr, x + s * 0.14, y + s * 0.38);
    cairo_line_to(cr, x + s * 0.3, y + s * 0.38);
    cairo_line_to(cr, x + s * 0.5, y + s * 0.2);
    cairo_line_to(cr, x + s * 0.5, y + s * 0.8);
    cairo_line_to(cr, x + s * 0.3, y + s * 0.62);
    cairo_line_to(cr, x + s * 0.14, y + s * 0.62);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    strokeKeep(cr, s * 0.05, kInk);
    fillPath(cr, kWhite);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    if (muted) {
        // The wider ink cross under the coloured one gives it a dark rim.
        crossMark(cr, x + s * 0.72, y + s * 0.5, s * 0.42, s * 0.12, kInk);
        crossMark(cr, x + s * 0.72, y + s * 0.5, s * 0.42, s * 0.07, kStop);
        // Leaving here is fine for later drawing: the join has been reset and the cap has not been
        // changed yet.
        return;
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 2; ++i) {
        // The two waves have radii 0.16 s and 0.30 s, and each opens about 46 degrees above and
        // below the horizontal.
        double r = s * (0.16 + 0.14 * i);
        cairo_new_path(cr);
        cairo_arc(cr, x + s * 0.52, y + s * 0.5, r, -0.8, 0.8);
        strokePath(cr, s * 0.1, kInk);
        cairo_new_path(cr);
        cairo_arc(cr, x + s * 0.52, y + s * 0.5, r, -0.8, 0.8);
        strokePath(cr, s * 0.055, kWhite);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void iconStopwatch(cairo_t* cr, double x, double y, double s) {
    double cx = x + s / 2, cy = y + s * 0.56, r = s * 0.36;
    // The button comes first so that the dial's outline covers its lower edge.
    cairo_rectangle(cr, cx - s * 0.07, y + s * 0.08, s * 0.14, s * 0.1);
    strokeKeep(cr, s * 0.03, kInk);
    fillPath(cr, kSteel);
    circlePath(cr, cx, cy, r);
    strokeKeep(cr, s * 0.07, kInk);
    fillPath(cr, kWhite);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        // Twelve ticks, 30 degrees apart, collect in one path and are stroked together after the
        // loop.
        cairo_move_to(cr, cx + r * 0.78 * std::cos(a), cy + r * 0.78 * std::sin(a));
        cairo_line_to(cr, cx + r * 0.92 * std::cos(a), cy + r * 0.92 * std::sin(a));
    }
    strokePath(cr, s * 0.025, kInk);
    cairo_move_to(cr, cx, cy);
    // The hand is about 0.71 r long, so it stops short of the ticks, which begin at 0.78 r.
    cairo_line_to(cr, cx + r * 0.45, cy - r * 0.55);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    strokePath(cr, s * 0.045, kStop);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    circlePath(cr, cx, cy, s * 0.035);
    fillPath(cr, kInk);
}

void drawChequer(cairo_t* cr, double x, double y, double w, double h, int cells) {
    double cell = w / cells;
    // The number of rows is rounded and the rows are then stretched to fill the height exactly. A
    // 300 by 100 area with 10 cells has cells 30 wide and 3 rows of 33.3; a height of 10 would
    // round to 0 rows, so at least one is kept.
    int rows = std::max(1, int(std::lround(h / cell)));
    double cellH = h / rows;
    cairo_rectangle(cr, x, y, w, h);
    fillPath(cr, kWhite);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cells; ++c) {
            // Cells with an even sum are left for the ink, so the top left one is dark. The others
            // show the white laid down first.
            if ((r + c) % 2) continue;
            cairo_rectangle(cr, x + c * cell, y + r * cellH, cell, cellH);
        }
    }
    fillPath(cr, kInk);
}

namespace {

// Lug stud offsets from the hub centre for a tire of radius 125 (picture y down). They match
// the nut ring the pit crew works on, so the nut sprites sit exactly on the studs.
const double kStuds[5][2] = {{0, -48}, {-46, -12}, {-27, 44}, {32, 42}, {47, -13}};
const double kStudRingTire = 125;

}  // namespace

// Paints from the rubber inward, each layer covering the middle of the one before. The stud table
// is scaled by k: a radius of 62.5 gives 0.5, which puts the top stud 24 above the centre instead
// of 48.
void drawTire(cairo_t* cr, double cx, double cy, double radius, const Rgba& stripe, bool spinning) {
    double k = radius / kStudRingTire;
    // Rubber with a little tread shading.
    circlePath(cr, cx, cy, radius - 1);
    fillRadial(cr, cx, cy, radius, {0.2, 0.2, 0.22, 1}, kRubber);
    circlePath(cr, cx, cy, radius - 1);
    // A stroke of 2 on a circle of radius - 1 ends exactly at radius.
    strokePath(cr, 2, kInk);
    circlePath(cr, cx, cy, radius * 0.84);
    strokePath(cr, radius * 0.035, stripe);
    if (spinning) {
        // Motion streaks instead of sharp details: the wheel reads as turning fast.
        for (int i = 0; i < 6; ++i) {
            double a = i * M_PI / 3;
            cairo_new_path(cr);
            // Each streak covers 0.7 of the 1.05 radians between starts, leaving gaps. The new
            // path stops cairo from joining the arcs with straight lines.
            cairo_arc(cr, cx, cy, radius * 0.74, a, a + 0.7);
            strokePath(cr, radius * 0.05, {1, 1, 1, 0.12});
        }
    }
    // Rim.
    circlePath(cr, cx, cy, radius * 0.66);
    fillRadial(cr, cx - radius * 0.15, cy - radius * 0.2, radius * 0.8, {0.93, 0.94, 0.96, 1},
               {0.5, 0.53, 0.58, 1});
    circlePath(cr, cx, cy, radius * 0.66);
    strokePath(cr, radius * 0.03, {0.3, 0.32, 0.36, 1});
    if (spinning) {
        for (int i = 0; i < 3; ++i) {
            // Faint rings at 0.2, 0.34 and 0.48 of the radius stand in for the spokes; the hub
            // later covers the inner half of the first.
            circlePath(cr, cx, cy, radius * (0.2 + 0.14 * i));
            strokePath(cr, radius * 0.05, {0.35, 0.37, 0.42, 0.35});
        }
    } else {
        // Spokes between the studs.
        for (int i = 0; i < 5; ++i) {
            // Adding 36 degrees, half of the average stud spacing, puts each spoke roughly midway
            // between two studs. The angles come from the table, so spokes follow if the studs are
            // moved.
            double a = std::atan2(kStuds[i][1], kStuds[i][0]) + M_PI / 5;
            cairo_move_to(cr, cx + radius * 0.2 * std::cos(a), cy + radius * 0.2 * std::sin(a));
            cairo_line_to(cr, cx + radius * 0.6 * std::cos(a), cy + radius * 0.6 * std::sin(a));
        }
        strokePath(cr, radius * 0.09, {0.55, 0.58, 0.63, 1});
    }
    // Hub and the five stud holes.
    circlePath(cr, cx, cy, radius * 0.2);
    fillRadial(cr, cx, cy, radius * 0.2, {0.35, 0.37, 0.4, 1}, {0.2, 0.21, 0.24, 1});
    for (const auto& stud : kStuds) {
        double sx = cx + stud[0] * k, sy = cy + stud[1] * k;
        circlePath(cr, sx, sy, radius * 0.085);
        fillPath(cr, {0.25, 0.26, 0.29, 1});
        circlePath(cr, sx, sy, radius * 0.045);
        // While spinning, the hole centres are grey instead of ink, which lowers the contrast to
        // match the blurred wheel.
        fillPath(cr, spinning ? Rgba{0.3, 0.3, 0.32, 1} : kInk);
    }
}

}  // namespace assetgen
