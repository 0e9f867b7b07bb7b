/*
 * Paints the two halves of the car body and the tire pictures with cairo, as Painter callbacks
 * that hold at most the chosen side or look. Each half is layered back to front: ground shadow,
 * glass, shell, then markings and wheel well clipped to the shell, then the outline and the parts
 * that stick out past it. Both halves share the belt, sill, stripe and colour constants, so a
 * change there moves both. The side picks the hub and filler positions and mirrors the lettering,
 * while the shell keeps its shape. y grows downwards.
 */
#include "art_car.h"

#include <cmath>
#include <string>

#include "art_kit.h"
#include "car_geometry.h"

namespace assetgen {

using namespace palette;

namespace {

// Body heights in picture coordinates, shared by both halves so stripes meet at the joint.
const double kBeltY = 60;   // top of the body side
const double kSillY = 480;  // bottom of the body side
const double kStripeTop = 250;
const double kStripeBottom = 290;
const double kArchRadius = 142;
const Rgba kBodyTop = lighter(kTeamBlue, 0.18);
const Rgba kBodyBottom = darker(kTeamBlue, 0.35);

void textMaybeMirrored(cairo_t* cr, const std::string& text, double cx, double cy,
                       const TextStyle& style, bool mirrored) {
    cairo_save(cr);
    if (mirrored) {
        // Flips x about cx and leaves y alone: with cx 900, a point at 910 lands at 890. The text
        // therefore stays centred where it was, and the restore below ends the flip.
        cairo_translate(cr, cx, 0);
        cairo_scale(cr, -1, 1);
        cairo_translate(cr, -cx, 0);
    }
    drawText(cr, text, cx, cy, style);
    cairo_restore(cr);
}

void newStar(cairo_t* cr, double cx, double cy, double radius) {
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
        // Starts straight up, since y grows downwards, and turns 36 degrees a step. Even points
        // lie on the full radius and odd ones at 0.45 of it, which gives five tips.
        double a = -M_PI / 2 + i * M_PI / 5;
        double rr = i % 2 ? radius * 0.45 : radius;
        if (i == 0)
            cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        else
            cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    // The rim goes first and the fill covers its inner half, so about 2 of the 4 units stay
    // visible. The same order is used for the roundel and the decals.
    strokeKeep(cr, 4, kInk);
    fillPath(cr, {1, 0.9, 0.2, 1});
}

void groundShadow(cairo_t* cr, double w) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, car::kGroundY - 4);
    // Squashes a unit circle into an ellipse w / 2 wide and 22 high to each side of its centre.
    // The gradient radius is 1 because it is given in these scaled units too.
    cairo_scale(cr, w / 2, 22);
    circlePath(cr, 0, 0, 1);
    fillRadial(cr, 0, 0, 1, {0, 0, 0, 0.4}, {0, 0, 0, 0.0});
    cairo_restore(cr);
}

void stripes(cairo_t* cr, double w) {
    cairo_rectangle(cr, 0, kStripeTop, w, kStripeBottom - kStripeTop);
    fillVertical(cr, kStripeTop, kStripeBottom, lighter(kTeamOrange, 0.2), kTeamOrange);
    cairo_rectangle(cr, 0, kStripeBottom + 8, w, 6);
    fillPath(cr, kWhite);
    cairo_rectangle(cr, 0, kSillY - 30, w, 30);
    fillPath(cr, {0.05, 0.07, 0.12, 0.9});
}

void numberRoundel(cairo_t* cr, double cx, double cy, bool mirrored) {
    circlePath(cr, cx, cy, 80);
    strokeKeep(cr, 8, kInk);
    fillPath(cr, kWhite);
    TextStyle s;
    s.size = 96;
    s.fill = kInk;
    textMaybeMirrored(cr, "42", cx, cy, s, mirrored);
}

void decal(cairo_t* cr, double x, double y, double w, double h, const std::string& text,
           bool mirrored) {
    roundedRectPath(cr, x, y, w, h, h * 0.3);
    strokeKeep(cr, 4, kInk);
    fillPath(cr, kAmber);
    TextStyle s;
    // Leaves a margin inside the plate: a 250 by 60 decal gives its text a box of 215 by 37.2.
    s.size = fitTextSize(cr, text, w * 0.86, h * 0.62);
    s.fill = kInk;
    textMaybeMirrored(cr, text, x + w / 2, y + h / 2, s, mirrored);
}

void wheelWell(cairo_t* cr, double hubX) {
    circlePath(cr, hubX, car::kHubY, kArchRadius);
    fillRadial(cr, hubX, car::kHubY, kArchRadius, {0.02, 0.02, 0.03, 1}, {0.12, 0.13, 0.16, 1});
    cairo_new_path(cr);
    // From pi to 2 pi runs over the top of the wheel, as y grows downwards. At radius 147 and
    // width 12 this lip covers 141 to 153, overlapping the edge of the 142 hole by 1 so no body
    // colour shows between them.
    cairo_arc(cr, hubX, car::kHubY, kArchRadius + 5, M_PI, 2 * M_PI);
    strokePath(cr, 12, darker(kTeamBlue, 0.6));
    cairo_new_path(cr);
    // Covers 153 to 157, right against the outside of the dark lip, and stops 9 degrees short of
    // it at either end.
    cairo_arc(cr, hubX, car::kHubY, kArchRadius + 13, M_PI * 1.05, M_PI * 1.95);
    strokePath(cr, 4, lighter(kTeamBlue, 0.35));
}

void glass(cairo_t* cr, double y0, double y1) {
    // Fills whatever path the caller has just built; y0 and y1 only place the gradient.
    fillVertical(cr, y0, y1, {0.45, 0.58, 0.7, 1}, {0.12, 0.17, 0.25, 1});
}

void fillerCap(cairo_t* cr, double x) {
    // The neck lifts the cap to the top edge of the screen, where the gas can plugs in. The
    // FUEL arrow under it is a picture of its own: the game shows it only while a can waits.
    const double capY = car::pictureY(car::kFillerRingY);
    // The neck reaches 4 below the belt, to 64, which hides the body outline there, as that 5-wide
    // line ends at 62.5. It is painted before the cap so the cap covers its upper end.
    cairo_rectangle(cr, x - 11, capY + 2, 22, kBeltY + 4 - capY - 2);
    fillVertical(cr, capY + 2, kBeltY + 4, kSteel, darker(kSteel, 0.4));
    circlePath(cr, x, capY, car::kFillerRingRadius);
    strokeKeep(cr, 4, kInk);
    fillPath(cr, kAmber);
    circlePath(cr, x, capY, car::kFillerHoleRadius);
    fillPath(cr, kInk);
}

// Only lays down the path, so the fill, the clip and the outline can share one shape. Each of them
// uses the path up, so it has to be built again every time. The right edge is straight at w, where
// the front half joins.
void rearShellPath(cairo_t* cr, double w) {
    cairo_new_path(cr);
    cairo_move_to(cr, 70, kBeltY);
    cairo_line_to(cr, w, kBeltY);
    cairo_line_to(cr, w, kSillY);
    cairo_line_to(cr, 60, kSillY);
    cairo_curve_to(cr, 30, kSillY, 18, kSillY - 10, 18, kSillY - 40);
    cairo_line_to(cr, 18, 120);
    cairo_curve_to(cr, 18, 80, 40, kBeltY, 70, kBeltY);
    cairo_close_path(cr);
}

// The mirror case of the rear shell: the straight joint is at x 0, from belt to sill, and must
// match the rear's right edge. The other coordinates are fixed and do not follow the picture's
// width.
void frontShellPath(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, kBeltY);
    cairo_line_to(cr, 440, kBeltY);
    cairo_line_to(cr, 640, 120);
    cairo_curve_to(cr, 900, 140, 1100, 150, 1160, 175);
    cairo_curve_to(cr, 1200, 190, 1210, 230, 1210, 280);
    cairo_line_to(cr, 1210, 440);
    cairo_curve_to(cr, 1210, 470, 1195, kSillY, 1170, kSillY);
    cairo_line_to(cr, 0, kSillY);
    cairo_close_path(cr);
}

void windowNet(cairo_t* cr, double x0, double x1, double y0, double y1) {
    cairo_save(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr);
    // Two sets of slanted lines, 22 apart and each leaning 60 across, cross into a mesh. Starting
    // 80 outside the window on both sides lets the slants fill its corners, and the clip cuts off
    // the excess.
    for (double x = x0 - 80; x < x1 + 80; x += 22) {
        cairo_move_to(cr, x, y0);
        cairo_line_to(cr, x + 60, y1);
        cairo_move_to(cr, x + 60, y0);
        cairo_line_to(cr, x, y1);
    }
    strokePath(cr, 2.5, {0.05, 0.05, 0.05, 0.75});
    cairo_restore(cr);
}

void paintRear(cairo_t* cr, double w, CarSide side) {
    bool second = side == CarSide::Second;
    double hubX = second ? car::kHubSecondSideX : car::kHubFirstSideX;
    double fillerX = second ? car::rearPictureXSecondSide(car::kFillerSecondSideX)
                            : car::rearPictureXFirstSide(car::kFillerFirstSideX);
    groundShadow(cr, w);

    // Side glass towards the middle of the car, above the body side.
    cairo_move_to(cr, 760, kBeltY + 2);
    cairo_line_to(cr, 860, 4);
    cairo_line_to(cr, w, 4);
    cairo_line_to(cr, w, kBeltY + 2);
    cairo_close_path(cr);
    glass(cr, 4, kBeltY);
    if (second) windowNet(cr, 880, w, 8, kBeltY);
    // Traces the glass again without its bottom edge, which the shell is about to cover.
    cairo_move_to(cr, 760, kBeltY + 2);
    cairo_line_to(cr, 860, 4);
    cairo_line_to(cr, w, 4);
    strokePath(cr, 6, kInk);

    // Rear spoiler over the tail.
    cairo_move_to(cr, 8, 18);
    cairo_line_to(cr, 230, 40);
    cairo_line_to(cr, 230, 54);
    cairo_line_to(cr, 8, 34);
    cairo_close_path(cr);
    strokeKeep(cr, 3, kInk);
    fillPath(cr, {0.2, 0.22, 0.26, 1});

    rearShellPath(cr, w);
    fillVertical(cr, kBeltY, kSillY, kBodyTop, kBodyBottom);
    cairo_save(cr);
    // The clip keeps stripes, roundel, decal and wheel well inside the rounded tail.
    rearShellPath(cr, w);
    cairo_clip(cr);
    stripes(cr, w);
    numberRoundel(cr, 900, 165, second);
    decal(cr, 120, 345, 250, 60, "QUILLET", second);
    cairo_move_to(cr, w - 8, kBeltY);
    cairo_line_to(cr, w - 8, kSillY);
    strokePath(cr, 3, {0, 0, 0, 0.35});
    // Comes after the stripes so that the opening cuts through them.
    wheelWell(cr, hubX);
    cairo_restore(cr);
    // Drawn once the clip is gone; inside it the outer half of the line would be lost.
    rearShellPath(cr, w);
    strokePath(cr, 5, kInk);

    // Tail light.
    roundedRectPath(cr, 14, 110, 16, 70, 5);
    strokeKeep(cr, 2, kInk);
    fillPath(cr, kStop);

    // Last and unclipped, because the cap stands above the belt, outside the shell.
    fillerCap(cr, fillerX);
}

}  // namespace

// The side is captured by value, so the painter can run long after this call. The picture's height
// is ignored, as the heights are fixed constants.
Painter rearBodyArt(CarSide side) {
    return [side](cairo_t* cr, double w, double) { paintRear(cr, w, side); };
}

Painter frontBodyArt() {
    return [](cairo_t* cr, double w, double) {
        const double hubX = 880;
        groundShadow(cr, w);
        // Side window and the windscreen seen edge-on.
        cairo_move_to(cr, 0, kBeltY + 2);
        cairo_line_to(cr, 0, 4);
        cairo_line_to(cr, 360, 4);
        cairo_line_to(cr, 640, 122);
        cairo_line_to(cr, 440, kBeltY + 2);
        cairo_close_path(cr);
        glass(cr, 4, 120);
        cairo_move_to(cr, 0, 4);
        cairo_line_to(cr, 360, 4);
        cairo_line_to(cr, 640, 122);
        strokePath(cr, 6, kInk);
        cairo_move_to(cr, 330, 4);
        cairo_line_to(cr, 440, kBeltY);
        strokePath(cr, 10, darker(kTeamBlue, 0.5));

        frontShellPath(cr);
        fillVertical(cr, kBeltY, kSillY, kBodyTop, kBodyBottom);
        cairo_save(cr);
        frontShellPath(cr);
        cairo_clip(cr);
        stripes(cr, w);
        roundedRectPath(cr, 30, 80, 400, 360, 30);  // door
        strokePath(cr, 3, {0, 0, 0, 0.35});
        // There is one front picture for both sides, so its lettering is never mirrored.
        numberRoundel(cr, 230, 165, false);
        decal(cr, 470, 345, 250, 60, "PIT CREW", false);
        roundedRectPath(cr, 1110, 190, 90, 40, 14);  // headlight decal
        strokeKeep(cr, 3, kInk);
        fillPath(cr, {1, 0.95, 0.7, 1});
        wheelWell(cr, hubX);
        cairo_restore(cr);
        frontShellPath(cr);
        strokePath(cr, 5, kInk);
        // Splitter under the nose.
        cairo_rectangle(cr, 1060, kSillY, 158, 12);
        strokeKeep(cr, 2, kInk);
        fillPath(cr, {0.15, 0.15, 0.17, 1});
        // The front wheel is part of the body picture; only the rear one is worked on.
        drawTire(cr, hubX, car::kHubY, car::kWheelSize / 2.0 - 1, {0.5, 0.5, 0.5, 1}, true);
    };
}

Painter tireArt(TireLook look) {
    return [look](cairo_t* cr, double w, double h) {
        // The 1 taken off keeps the tire clear of the picture's edge: a 250 by 250 picture gives a
        // radius of 124.
        double r = std::min(w, h) / 2 - 1;
        Rgba yellow = {1, 0.85, 0.1, 1};
        switch (look) {
            case TireLook::Spinning:
                drawTire(cr, w / 2, h / 2, r, {0.6, 0.6, 0.6, 1}, true);
                break;
            case TireLook::Parked:
                drawTire(cr, w / 2, h / 2, r, yellow, false);
                break;
            case TireLook::SecondSideOld:
                drawTire(cr, w / 2, h / 2, r, yellow, false);
                // Brake dust on the rim: this one has done its laps.
                circlePath(cr, w / 2, h / 2, r * 0.66);
                fillPath(cr, {0.35, 0.25, 0.15, 0.18});
                break;
            case TireLook::NewFitted:
                drawTire(cr, w / 2, h / 2, r, kGo, false);
                break;
            case TireLook::NewLoose:
                // For a 250 picture the star sits about 103 above the hub with a radius of about
                // 20, so its tip ends just inside the tire's edge.
                drawTire(cr, w / 2, h / 2, r, kGo, false);
                // No word here: the second side shows this picture mirrored. A star with a
                // point straight up looks the same either way round.
                newStar(cr, w / 2, h / 2 - r * 0.83, r * 0.16);
                break;
        }
    };
}

}  // namespace assetgen
