/*
 * Builds drawing routines for a results page. Calling one of these functions paints nothing: it
 * returns a closure that paints later, when given a cairo context and the picture's size.
 * Arguments are captured by value, so a painter outlives the call that made it. The painters share
 * no data, but a dash or line cap set on a context stays there, so both are put back after use.
 */
#include "art_results.h"

#include <cmath>

#include "art_kit.h"

namespace assetgen {

using namespace palette;

Painter totalPlateArt() {
    return [](cairo_t* cr, double w, double h) {
        roundedShadow(cr, 6, 6, w - 12, h - 12, 18, 6, 0.45);
        drawPanel(cr, 6, 6, w - 12, h - 12, 18);
        drawText(cr, "TOTAL", 24, h / 2, captionStyle(44, kAmber), Align::Left);
    };
}

Painter rowCaptionsArt(const std::vector<std::string>& captions,
                       const std::vector<double>& rowCentres) {
    return [captions, rowCentres](cairo_t* cr, double w, double h) {
        roundedShadow(cr, 6, 6, w - 12, h - 12, 18, 6, 0.45);
        drawPanel(cr, 6, 6, w - 12, h - 12, 18);
        // The shorter list sets the number of rows: six captions with five centres give five rows,
        // and nothing is read past either end.
        for (std::size_t i = 0; i < captions.size() && i < rowCentres.size(); ++i) {
            double y = rowCentres[i];
            if (i % 2 == 0) {
                cairo_rectangle(cr, 12, y - 18, w - 24, 36);
                fillPath(cr, {1, 1, 1, 0.05});
            }
            drawText(cr, captions[i], 22, y, captionStyle(kReadableTextSize), Align::Left);
            // Round caps add 1.5 to both ends of a dash in the 3 wide stroke, so a 2 long dash
            // shows as 5 with a gap of 4. Without the resets below, the next stroke on this
            // context would be dotted too.
            double dash[] = {2, 7};
            cairo_set_dash(cr, dash, 2, 0);
            cairo_move_to(cr, 170, y + 8);
            cairo_line_to(cr, w * 0.62, y + 8);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            strokePath(cr, 3, {1, 1, 1, 0.4});
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            cairo_set_dash(cr, nullptr, 0, 0);
        }
    };
}

Painter reportBannerArt() {
    return [](cairo_t* cr, double w, double h) {
        roundedRectPath(cr, 2, 2, w - 4, h - 4, h * 0.4);
        strokeKeep(cr, 3, kInk);
        fillPath(cr, kAmber);
        TextStyle s;
        s.size = fitTextSize(cr, "PIT STOP REPORT", w * 0.9, h * 0.62);
        s.fill = kInk;
        drawText(cr, "PIT STOP REPORT", w / 2, h / 2, s);
    };
}

Painter stopwatchArt() {
    return [](cairo_t* cr, double w, double h) {
        circlePath(cr, w / 2, h * 0.56, std::min(w, h) * 0.42);
        fillPath(cr, {0, 0, 0, 0.35});
        iconStopwatch(cr, 0, 0, std::min(w, h));
    };
}

Painter flagArt(double leftGap, double topGap) {
    return [leftGap, topGap](cairo_t* cr, double w, double fullH) {
        // Moving the origin down and shortening h by the same amount keeps topGap out of the
        // coordinates below.
        cairo_translate(cr, 0, topGap);
        const double h = fullH - topGap;
        double x0 = leftGap + 20;
        // Pole.
        cairo_rectangle(cr, x0 - 8, 6, 8, h - 8);
        strokeKeep(cr, 2, kInk);
        fillPath(cr, kSteel);
        // Waving cloth: chequer clipped to a wave.
        double fw = w - x0 - 10, fh = h * 0.62;
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, x0, 8);
        cairo_curve_to(cr, x0 + fw * 0.33, -4, x0 + fw * 0.66, 20, x0 + fw, 8);
        cairo_line_to(cr, x0 + fw, 8 + fh);
        cairo_curve_to(cr, x0 + fw * 0.66, 20 + fh, x0 + fw * 0.33, -4 + fh, x0, 8 + fh);
        cairo_close_path(cr);
        cairo_clip_preserve(cr);
        // The wave swings about 3.5 either side of its mean line, so the cloth ends near 11.5 + fh
        // and a chequer of fh + 20 leaves no bare edge.
        drawChequer(cr, x0, 0, fw, fh + 20, 8);
        cairo_restore(cr);
        // cairo_restore lifts the clip but does not bring back a path, so the cloth is traced
        // again. Stroked under the clip, the outline would lose its outer half.
        cairo_new_path(cr);
        cairo_move_to(cr, x0, 8);
        cairo_curve_to(cr, x0 + fw * 0.33, -4, x0 + fw * 0.66, 20, x0 + fw, 8);
        cairo_line_to(cr, x0 + fw, 8 + fh);
        cairo_curve_to(cr, x0 + fw * 0.66, 20 + fh, x0 + fw * 0.33, -4 + fh, x0, 8 + fh);
        cairo_close_path(cr);
        strokePath(cr, 3, kInk);
    };
}

Painter knotArt() {
    return [](cairo_t* cr, double w, double h) {
        // Two interlocking loops of rope.
        Rgba rope = {0.85, 0.68, 0.38, 1};
        double cy = h / 2;
        // The wide dark pass leaves a rim of h * 0.05 on both sides of the rope pass. The curve's
        // second half is its first half turned 180 degrees about the centre.
        for (int pass = 0; pass < 2; ++pass) {
            Rgba c = pass == 0 ? kInk : rope;
            double lw = pass == 0 ? h * 0.24 : h * 0.14;
            cairo_new_path(cr);
            cairo_move_to(cr, 0, cy);
            cairo_curve_to(cr, w * 0.25, cy, w * 0.3, h * 0.1, w * 0.45, h * 0.15);
            cairo_curve_to(cr, w * 0.62, h * 0.2, w * 0.62, h * 0.8, w * 0.45, h * 0.85);
            cairo_curve_to(cr, w * 0.3, h * 0.9, w * 0.25, cy, w * 0.5, cy);
            cairo_curve_to(cr, w * 0.75, cy, w * 0.7, h * 0.1, w * 0.55, h * 0.15);
            cairo_curve_to(cr, w * 0.38, h * 0.2, w * 0.38, h * 0.8, w * 0.55, h * 0.85);
            cairo_curve_to(cr, w * 0.7, h * 0.9, w * 0.75, cy, w, cy);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            strokePath(cr, lw, c);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        }
    };
}

}  // namespace assetgen
