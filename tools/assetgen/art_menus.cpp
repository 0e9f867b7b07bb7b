/*
 * Paints the menu and display pictures: the crew line-up, sponsor badge, dark panel, finger
 * marker, timing tower and chequered roundel. Each function returns a Painter that scales its
 * drawing to the width and height it is given, though line widths and some margins stay fixed. The
 * crew picture reuses the tire, gas can and jack painters through inset(), so changes to those
 * show up here as well.
 */
#include "art_menus.h"

#include <cmath>
#include <string>

#include "art_car.h"
#include "art_kit.h"
#include "art_pit.h"

namespace assetgen {

using namespace palette;

namespace {

// Every part is a share of height measured up from groundY, so the feet stay on the ground at any
// size. At height 100 the legs reach 32, the body spans 28 to 70 and covers their tops, and the
// helmet is centred at 82.
void crewMember(cairo_t* cr, double cx, double groundY, double height, const Rgba& suit,
                bool faceLeft) {
    double s = height;
    // Legs.
    cairo_rectangle(cr, cx - s * 0.12, groundY - s * 0.32, s * 0.09, s * 0.32);
    cairo_rectangle(cr, cx + s * 0.03, groundY - s * 0.32, s * 0.09, s * 0.32);
    strokeKeep(cr, 2, kInk);
    fillPath(cr, darker(suit, 0.35));
    // Body with a stripe.
    roundedRectPath(cr, cx - s * 0.17, groundY - s * 0.7, s * 0.34, s * 0.42, s * 0.08);
    strokeKeep(cr, 2.5, kInk);
    fillVertical(cr, groundY - s * 0.7, groundY - s * 0.28, lighter(suit, 0.2), darker(suit, 0.2));
    cairo_rectangle(cr, cx - s * 0.17, groundY - s * 0.52, s * 0.34, s * 0.05);
    fillPath(cr, kTeamOrange);
    iconHelmet(cr, cx, groundY - s * 0.82, s * 0.3, kWhite, faceLeft);
}

// The painter draws as if it had a picture of pw by ph, and the transform shrinks that and moves
// its top left corner to (x, y). The restore keeps the scale from reaching later drawing.
void inset(cairo_t* cr, const Painter& paint, double pw, double ph, double x, double y,
           double scale) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    paint(cr, pw, ph);
    cairo_restore(cr);
}

}  // namespace

Painter crewArt() {
    return [](cairo_t* cr, double w, double h) {
        double ground = h - 6;
        double figure = h * 0.9;
        // Tools first, so the crew stands in front of them; too small for their words.
        WordsOff noWords;
        // The 250 picture at scale 0.4 is 100 high, so starting 100 above the ground stands it
        // there. The can and the jack are placed the same way, and a new scale needs a new offset.
        inset(cr, tireArt(TireLook::NewLoose), 250, 250, w * 0.02, ground - 100, 0.4);
        inset(cr, gasCanArt(GasCanLook::Full), 110, 260, w * 0.83, ground - 88 - 130 * 0.68, 0.68);
        inset(cr, jackArt(true), 150, 260, w * 0.63, ground - 125, 0.48);
        const Rgba suits[5] = {kTeamBlue, kTeamBlue, darker(kTeamBlue, 0.2), kTeamBlue, kTeamBlue};
        for (int i = 0; i < 5; ++i) {
            // Centres run from 0.2 to 0.8 of the width. The third figure is in the middle at full
            // height, and the last two face left.
            double cx = w * (0.2 + 0.15 * i);
            crewMember(cr, cx, ground, figure * (i == 2 ? 1.0 : 0.9), suits[i], i >= 3);
        }
    };
}

Painter sponsorBadgeArt() {
    return [](cairo_t* cr, double w, double h) {
        roundedRectPath(cr, 2, 2, w - 4, h - 4, h * 0.3);
        strokeKeep(cr, 3, kInk);
        fillPath(cr, kAmber);
        TextStyle s;
        // On a low badge the height limit is raised to the readable size: at h 40, 0.6 gives 24,
        // so 28 is used.
        s.size = fitTextSize(cr, "QUILLET", w * 0.8, std::max(h * 0.6, kReadableTextSize));
        s.fill = kInk;
        drawText(cr, "QUILLET", w / 2, h / 2, s);
    };
}

Painter darkPanelArt() {
    return [](cairo_t* cr, double w, double h) { drawPanel(cr, 0, 0, w, h, 22, 1.0); };
}

Painter fingerMarkerArt() {
    return [](cairo_t* cr, double w, double h) {
        const double r = std::min(w, h) / 2;
        cairo_arc(cr, w / 2, h / 2, r - 5, 0, 2 * M_PI);
        cairo_set_line_width(cr, 8);
        setColour(cr, kInk);
        // Keeps the path for the narrower amber stroke, which leaves 2 units of ink on either
        // side. The outer edge lies at r - 1.
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 4);
        setColour(cr, kAmber);
        cairo_stroke(cr);
        cairo_arc(cr, w / 2, h / 2, r * 0.22, 0, 2 * M_PI);
        setColour(cr, kAmber);
        cairo_fill(cr);
    };
}

Painter timingTowerArt(double firstRowY, double rowStep) {
    return [firstRowY, rowStep](cairo_t* cr, double w, double h) {
        roundedRectPath(cr, 4, 0, w - 8, h, 10);
        strokeKeep(cr, 4, kInk);
        fillVertical(cr, 0, h, {0.25, 0.27, 0.32, 1}, {0.1, 0.11, 0.14, 1});
        for (int i = 0; i < 7; ++i) {
            // Each plate takes 0.9 of a step, so a step of 40 gives plates 36 high with gaps of 4.
            double cy = firstRowY + rowStep * i;
            roundedRectPath(cr, 10, cy - rowStep * 0.45, w - 20, rowStep * 0.9, 6);
            fillPath(cr, i == 0 ? kAmber : Rgba{1, 1, 1, 0.85});
            TextStyle s;
            s.size = kReadableTextSize;
            s.fill = kInk;
            drawText(cr, std::to_string(i + 1), w / 2, cy, s);
        }
        // Base plate.
        cairo_rectangle(cr, 0, h - 18, w, 18);
        fillPath(cr, kInk);
    };
}

Painter flagRoundelArt() {
    return [](cairo_t* cr, double w, double h) {
        double r = std::min(w, h) / 2 - 1;
        cairo_save(cr);
        circlePath(cr, w / 2, h / 2, r);
        cairo_clip(cr);
        drawChequer(cr, 0, 0, w, h, 4);
        cairo_restore(cr);
        // The rim follows the restore, since the clip would cut away its outer half.
        circlePath(cr, w / 2, h / 2, r);
        strokePath(cr, 2.5, kAmber);
    };
}

}  // namespace assetgen
