/*
 * Builds the painters for the full-screen backdrops, the two logos and the countdown plate. A
 * factory call draws nothing: it returns a function that paints once it is given a cairo context
 * and the picture's width and height. Layers go down back to front, so the order of the steps
 * decides what stays visible. The title screen is put together from the menu background, the game
 * logo and the car halves drawn elsewhere, so a change to any of those shows there too.
 */
#include "art_screens.h"

#include <cmath>

#include "art_car.h"
#include "art_kit.h"
#include "car_geometry.h"

namespace assetgen {

using namespace palette;

namespace {

// Lines may start up to 100 px left of the picture, so some enter from the edge instead of all
// beginning inside. They climb 0.18 px per px of length: one 200 px long ends 36 px higher.
void speedLines(cairo_t* cr, double w, double h, std::uint32_t seed) {
    Dice dice(seed);
    for (int i = 0; i < 26; ++i) {
        double y = dice.range(0, h), len = dice.range(w * 0.15, w * 0.5), x = dice.range(-100, w);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + len, y - len * 0.18);
        strokePath(cr, dice.range(2, 10), {1, 1, 1, dice.range(0.03, 0.09)});
    }
}

// The height need not be the picture's: pitBackgroundArt passes the ground line, so the wall's
// gradient ends there.
void darkGradient(cairo_t* cr, double w, double h, const Rgba& top, const Rgba& bottom) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, top, bottom);
}

// Ground line of the pit box in picture coordinates (the wheels stand on it).
double pitGroundY(double h) {
    // The two divisions take about 0.976 of a wheel size (0.476 + 0.5) off the rest height; what
    // remains is the distance from the ground line to the picture's bottom edge.
    return h - (car::kRestHeight - car::kWheelSize / 2.1 - car::kWheelSize / 2.0);
}

}  // namespace

Painter menuBackgroundArt() {
    return [](cairo_t* cr, double w, double h) {
        darkGradient(cr, w, h, {0.1, 0.16, 0.3, 1}, {0.03, 0.05, 0.1, 1});
        speedLines(cr, w, h, 77);
        // Kerb stripes and a chequered strip along the bottom.
        for (int i = 0; i < 16; ++i) {
            // The stripes are 16 px high and end at h - 30, exactly where the chequered strip
            // begins.
            cairo_rectangle(cr, i * w / 16, h - 46, w / 16, 16);
            fillPath(cr, i % 2 ? kWhite : kStop);
        }
        drawChequer(cr, 0, h - 30, w, 30, 48);
        // Tire marks sweeping across.
        for (int i = 0; i < 2; ++i) {
            // The marks start and end 50 px outside the picture, which keeps the ends of the 22 px
            // strokes out of sight.
            cairo_move_to(cr, -50, h * (0.75 + 0.06 * i));
            cairo_curve_to(cr, w * 0.3, h * (0.55 + 0.06 * i), w * 0.6, h * (0.95 + 0.06 * i),
                           w + 50, h * (0.6 + 0.06 * i));
            strokePath(cr, 22, {0, 0, 0, 0.25});
        }
    };
}

Painter pitBackgroundArt(bool secondSide) {
    return [secondSide](cairo_t* cr, double w, double h) {
        double ground = pitGroundY(h);
        // Garage wall, with a dark header beam at the top for the fuel gauge to sit on.
        darkGradient(cr, w, ground,
                     secondSide ? Rgba{0.36, 0.34, 0.3, 1} : Rgba{0.3, 0.33, 0.38, 1},
                     secondSide ? Rgba{0.22, 0.2, 0.18, 1} : Rgba{0.18, 0.2, 0.24, 1});
        // The joints start below the 70 px beam and stop where the floor will begin, at ground -
        // 40. They collect in one path for a single stroke.
        for (double y = 80; y < ground - 40; y += 28) {
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, w, y);
        }
        strokePath(cr, 2, {0, 0, 0, 0.2});
        cairo_rectangle(cr, 0, 0, w, 70);
        fillVertical(cr, 0, 70, {0.05, 0.05, 0.07, 1}, {0.12, 0.12, 0.15, 1});
        for (int i = 0; i < 12; ++i) {
            // Each lamp sits in a twelfth of the width, less 20 px on either side, so the picture
            // must be wider than 480 px; at 960 a lamp is 40 px wide.
            cairo_rectangle(cr, i * w / 12 + 20, 56, w / 12 - 40, 8);
            fillPath(cr, {1, 0.95, 0.75, 0.6});
        }
        // Wall sign at the top right, above the jack, right of the results' flag and below
        // their banner (whose lower edge is at 117), so the results overlay covers none of it.
        roundedRectPath(cr, w - 165, 126, 160, 58, 10);
        strokeKeep(cr, 4, kInk);
        fillPath(cr, secondSide ? kTeamOrange : kTeamBlue);
        const char* sign = secondSide ? "PIT WALL" : "PIT CREW";
        drawText(cr, sign, w - 80, 155, captionStyle(fitTextSize(cr, sign, 148, 30)));
        // Concrete floor with the pit box lines.
        cairo_rectangle(cr, 0, ground - 40, w, h - ground + 40);
        fillVertical(cr, ground - 40, h, {0.42, 0.42, 0.43, 1}, {0.25, 0.25, 0.27, 1});
        // This shadow straddles the seam between wall and floor, 2 px on each side of ground - 40.
        cairo_rectangle(cr, 0, ground - 42, w, 4);
        fillPath(cr, {0, 0, 0, 0.35});
        cairo_rectangle(cr, 0, ground + 30, w, 12);
        fillPath(cr, {1, 0.85, 0.1, 1});
        for (int i = 0; i < 8; ++i) {
            // The slanted lines stop at the lower edge of the yellow line, which spans ground + 30
            // to ground + 42.
            cairo_move_to(cr, i * w / 7.0 - 40, h);
            cairo_line_to(cr, i * w / 7.0, ground + 42);
        }
        strokePath(cr, 6, {1, 1, 1, 0.35});
        Dice dice(secondSide ? 5 : 9);
        for (int i = 0; i < 30; ++i) {
            // Centres lie no higher than the ground line and radii stay within 14 px, so no stain
            // reaches the wall 40 px above it.
            circlePath(cr, dice.range(0, w), dice.range(ground, h), dice.range(3, 14));
            fillPath(cr, {0, 0, 0, 0.12});
        }
    };
}

Painter studioLogoArt() {
    return [](cairo_t* cr, double w, double h) {
        cairo_rectangle(cr, 0, 0, w, h);
        fillRadial(cr, w / 2, h / 2, w * 0.7, {0.16, 0.14, 0.22, 1}, {0.02, 0.02, 0.04, 1});
        // Emblem: a stylised T in a ring.
        circlePath(cr, w / 2, h * 0.4, 120);
        strokePath(cr, 14, kAmber);
        // Bar and stem share one path and one fill. The bar's upper corners are about 99 px from
        // the ring's centre, inside its inner edge at 113 (120 less half the stroke).
        cairo_rectangle(cr, w / 2 - 70, h * 0.4 - 70, 140, 30);
        cairo_rectangle(cr, w / 2 - 15, h * 0.4 - 70, 30, 150);
        fillPath(cr, kWhite);
        drawText(cr, "TALVANE", w / 2, h * 0.72, captionStyle(90));
        drawText(cr, "GAMES", w / 2, h * 0.84, captionStyle(40, kAmber));
    };
}

// Takes a position as well as a size, so the title screen can place the logo inside a larger
// picture.
void drawGameLogo(cairo_t* cr, double x, double y, double w, double h) {
    roundedRectPath(cr, x + 3, y + 3, w - 6, h - 6, h * 0.25);
    strokeKeep(cr, std::max(3.0, h * 0.05), kInk);
    fillVertical(cr, y, y + h, lighter(kTeamBlue, 0.2), darker(kTeamBlue, 0.3));
    cairo_save(cr);
    roundedRectPath(cr, x + 3, y + 3, w - 6, h - 6, h * 0.25);
    cairo_clip(cr);
    // Narrow chequers, so the name keeps readable capitals in the small logos.
    const double flag = std::min(h * 0.9, w * 0.09);
    drawChequer(cr, x + w - flag, y, flag, h, 2);
    drawChequer(cr, x, y, flag, h, 2);
    cairo_restore(cr);
    // The panel covers the inner 15 % of both flags. For a 600 x 150 logo the flags are 54 px wide
    // (9 % of the width), and the panel starts 45.9 px in.
    roundedRectPath(cr, x + flag * 0.85, y + h * 0.1, w - flag * 1.7, h * 0.8, h * 0.2);
    fillPath(cr, darker(kTeamBlue, 0.1));
    // The size asked for never drops below the readable minimum, however low the logo is; the
    // width left between the flags is passed as the limit.
    double size =
        fitTextSize(cr, "PIT CREW", w - flag * 2.1, std::max(h * 0.62, kReadableTextSize));
    drawText(cr, "PIT CREW", x + w / 2, y + h / 2, captionStyle(size, kAmber));
}

Painter gameLogoArt() {
    return [](cairo_t* cr, double w, double h) { drawGameLogo(cr, 0, 0, w, h); };
}

Painter titleScreenArt() {
    return [](cairo_t* cr, double w, double h) {
        menuBackgroundArt()(cr, w, h);
        drawGameLogo(cr, w * 0.15, h * 0.12, w * 0.7, h * 0.22);
        // The car, shrunk, rolling in from the left; its decals' words would be too small.
        {
            // Lives only to the end of this block, so the caption further down is drawn after it
            // is gone.
            WordsOff noWords;
            cairo_save(cr);
            cairo_translate(cr, w * 0.08, h * 0.42);
            cairo_scale(cr, 0.34, 0.34);
            rearBodyArt(CarSide::First)(cr, car::kHalfWidth, car::kHeight);
            // This shift is in scaled units, 0.34 of it on the picture, which puts the front half
            // right against the rear half.
            cairo_translate(cr, car::kHalfWidth, 0);
            frontBodyArt()(cr, car::kHalfWidth, car::kHeight);
            cairo_restore(cr);
        }
        // The wheel is drawn after the restore, so the car's offset and scale are applied by hand.
        // This factor and the two offsets must match the translate and scale above, or the wheel
        // leaves its hub.
        double s = 0.34;
        double wheelX = w * 0.08 + s * car::kHubFirstSideX, wheelY = h * 0.42 + s * car::kHubY;
        drawTire(cr, wheelX, wheelY, s * car::kWheelSize / 2, {1, 0.85, 0.1, 1}, false);
        drawText(cr, "A RACE AGAINST THE CLOCK", w / 2, h * 0.9, captionStyle(34));
    };
}

Painter loadingScreenArt() {
    return [](cairo_t* cr, double w, double h) {
        darkGradient(cr, w, h, {0.08, 0.1, 0.16, 1}, {0.02, 0.03, 0.06, 1});
        speedLines(cr, w, h, 31);
        drawTire(cr, w / 2, h * 0.42, 110, {1, 0.85, 0.1, 1}, true);
        drawText(cr, "LOADING...", w / 2, h * 0.75, captionStyle(64, kAmber));
        // This line is not fitted to the width, so longer wording has to be checked against the
        // picture.
        drawText(cr, "Fuel, jack, five nuts, new tire - then the other side!", w / 2, h * 0.86,
                 captionStyle(kReadableTextSize));
    };
}

Painter countdownArt(const std::string& text) {
    // The text is captured by copy because the painter may run after the caller's string is gone.
    return [text](cairo_t* cr, double w, double h) {
        roundedRectPath(cr, 4, 4, w - 8, h - 8, 28);
        strokeKeep(cr, 6, kInk);
        fillVertical(cr, 4, h - 4, {0.1, 0.12, 0.18, 0.9}, {0.02, 0.03, 0.06, 0.9});
        roundedRectPath(cr, 12, 12, w - 24, h - 24, 22);
        strokePath(cr, 4, kAmber);
        // Anything longer than one character counts as a word: "3" is white and may take 72 % of
        // the height, while "GO" or "10" would be amber and limited to half.
        bool word = text.size() > 1;
        Rgba colour = word ? kAmber : kWhite;
        double size = fitTextSize(cr, text, w * 0.8, h * (word ? 0.5 : 0.72));
        drawText(cr, text, w / 2, h / 2, captionStyle(size, colour));
    };
}

}  // namespace assetgen
