#include "art_pit.h"

#include <cmath>

namespace assetgen {

using namespace palette;

namespace {

void nutShape(cairo_t* cr, double cx, double cy, double r, const Rgba& metal) {
    hexagonPath(cr, cx, cy, r);
    strokeKeep(cr, std::max(2.0, r * 0.12), kInk);
    fillRadial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.4, lighter(metal, 0.5), darker(metal, 0.35));
    circlePath(cr, cx, cy, r * 0.62);
    strokePath(cr, r * 0.08, darker(metal, 0.45));
    circlePath(cr, cx, cy, r * 0.3);
    fillPath(cr, darker(metal, 0.6));
}

void drawJackBody(cairo_t* cr, double w, double h) {
    const Rgba red = {0.85, 0.14, 0.12, 1};
    // Saddle arm reaching towards the car on the left.
    cairo_move_to(cr, w * 0.55, h * 0.84);
    cairo_line_to(cr, w * 0.08, h * 0.7);
    strokePath(cr, w * 0.11, darker(red, 0.3));
    roundedRectPath(cr, w * 0.0, h * 0.655, w * 0.2, h * 0.04, 3);
    strokeKeep(cr, 2, kInk);
    fillPath(cr, kSteel);
    // Chassis with wheels.
    roundedRectPath(cr, w * 0.06, h * 0.8, w * 0.88, h * 0.12, 8);
    strokeKeep(cr, 3, kInk);
    fillVertical(cr, h * 0.8, h * 0.92, lighter(red, 0.2), darker(red, 0.3));
    for (double x : {0.2, 0.8}) {
        circlePath(cr, w * x, h * 0.94, w * 0.075);
        strokeKeep(cr, 2, kInk);
        fillPath(cr, {0.2, 0.2, 0.22, 1});
    }
    // Handle tube up to a T grip.
    cairo_rectangle(cr, w * 0.45, h * 0.09, w * 0.1, h * 0.72);
    strokeKeep(cr, 2.5, kInk);
    fillVertical(cr, 0, h, kSteel, darker(kSteel, 0.4));
    roundedRectPath(cr, w * 0.14, h * 0.03, w * 0.72, h * 0.075, h * 0.035);
    strokeKeep(cr, 3, kInk);
    fillPath(cr, {0.12, 0.12, 0.14, 1});
}

void pumpHint(cairo_t* cr, double cx, double top, double bottom, double size) {
    // Down arrow: the handle is pumped downwards.
    cairo_move_to(cr, cx - size * 0.22, top);
    cairo_line_to(cr, cx + size * 0.22, top);
    cairo_line_to(cr, cx + size * 0.22, bottom - size * 0.5);
    cairo_line_to(cr, cx + size * 0.5, bottom - size * 0.5);
    cairo_line_to(cr, cx, bottom);
    cairo_line_to(cr, cx - size * 0.5, bottom - size * 0.5);
    cairo_line_to(cr, cx - size * 0.22, bottom - size * 0.5);
    cairo_close_path(cr);
    strokeKeep(cr, 3, kInk);
    fillPath(cr, kAmber);
}

void gunInFinalPose(cairo_t* cr, double w, double h) {
    // Drawn as seen in the game: socket to the left, grip rising from the top.
    const Rgba body = {0.95, 0.55, 0.1, 1};
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Hose out of the back.
    cairo_move_to(cr, w * 0.92, h * 0.62);
    cairo_curve_to(cr, w * 1.0, h * 0.62, w * 0.98, h * 0.95, w * 1.0, h * 1.0);
    strokePath(cr, h * 0.1, {0.1, 0.1, 0.1, 1});
    // Grip and trigger.
    cairo_move_to(cr, w * 0.6, h * 0.45);
    cairo_line_to(cr, w * 0.66, h * 0.03);
    cairo_line_to(cr, w * 0.8, h * 0.03);
    cairo_line_to(cr, w * 0.82, h * 0.45);
    cairo_close_path(cr);
    strokeKeep(cr, 3, kInk);
    fillPath(cr, {0.15, 0.15, 0.17, 1});
    roundedRectPath(cr, w * 0.54, h * 0.2, w * 0.06, h * 0.2, 3);
    fillPath(cr, kStop);
    // Motor body.
    roundedRectPath(cr, w * 0.2, h * 0.4, w * 0.72, h * 0.42, h * 0.16);
    strokeKeep(cr, 3, kInk);
    fillVertical(cr, h * 0.4, h * 0.82, lighter(body, 0.3), darker(body, 0.3));
    for (int i = 0; i < 4; ++i) {
        double x = w * (0.7 + 0.05 * i);
        cairo_move_to(cr, x, h * 0.47);
        cairo_line_to(cr, x, h * 0.75);
    }
    strokePath(cr, 3, {0, 0, 0, 0.35});
    // Socket and anvil.
    cairo_rectangle(cr, w * 0.07, h * 0.5, w * 0.14, h * 0.24);
    strokeKeep(cr, 3, kInk);
    fillVertical(cr, h * 0.5, h * 0.74, lighter(kSteel, 0.3), darker(kSteel, 0.3));
    cairo_rectangle(cr, w * 0.0, h * 0.56, w * 0.08, h * 0.12);
    strokeKeep(cr, 2, kInk);
    fillPath(cr, darker(kSteel, 0.3));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

void gasCan(cairo_t* cr, double w, double h, const Rgba& paint, const char* label) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Spout pointing up: it goes into the filler at the top of the screen.
    cairo_move_to(cr, w * 0.2, h * 0.28);
    cairo_line_to(cr, w * 0.16, h * 0.04);
    cairo_line_to(cr, w * 0.34, h * 0.04);
    cairo_line_to(cr, w * 0.4, h * 0.28);
    cairo_close_path(cr);
    strokeKeep(cr, 3, kInk);
    fillPath(cr, {0.95, 0.8, 0.1, 1});
    // Handle.
    roundedRectPath(cr, w * 0.5, h * 0.12, w * 0.38, h * 0.2, w * 0.08);
    strokeKeep(cr, 3, kInk);
    fillPath(cr, darker(paint, 0.3));
    roundedRectPath(cr, w * 0.58, h * 0.17, w * 0.22, h * 0.08, w * 0.03);
    fillPath(cr, kInk);
    // Body.
    roundedRectPath(cr, w * 0.06, h * 0.26, w * 0.88, h * 0.71, w * 0.1);
    strokeKeep(cr, 4, kInk);
    fillVertical(cr, h * 0.26, h * 0.97, lighter(paint, 0.25), darker(paint, 0.25));
    cairo_move_to(cr, w * 0.18, h * 0.36);
    cairo_line_to(cr, w * 0.82, h * 0.5);
    cairo_move_to(cr, w * 0.82, h * 0.36);
    cairo_line_to(cr, w * 0.18, h * 0.5);
    strokePath(cr, 4, {0, 0, 0, 0.25});
    // The label sits low: the can starts half above the screen.
    roundedRectPath(cr, w * 0.14, h * 0.6, w * 0.72, h * 0.27, 6);
    fillPath(cr, {1, 1, 1, 0.92});
    TextStyle s;
    s.size = fitTextSize(cr, label, w * 0.64, h * 0.19);
    s.fill = kInk;
    drawText(cr, label, w / 2, h * 0.735, s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

void glassShape(cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.08, h * 0.05);
    cairo_curve_to(cr, w * 0.35, h * 0.0, w * 0.65, h * 0.0, w * 0.92, h * 0.05);
    cairo_line_to(cr, w * 0.99, h * 0.95);
    cairo_curve_to(cr, w * 0.66, h * 1.0, w * 0.34, h * 1.0, w * 0.01, h * 0.95);
    cairo_close_path(cr);
}

}  // namespace

Painter lugNutArt(NutLook look) {
    return [look](cairo_t* cr, double w, double h) {
        double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1.5;
        switch (look) {
            case NutLook::OnWheel:
                nutShape(cr, cx, cy, r, kSteel);
                break;
            case NutLook::WrongTool:
                nutShape(cr, cx, cy, r, kStop);
                crossMark(cr, cx, cy, r * 1.5, r * 0.42, kInk);
                crossMark(cr, cx, cy, r * 1.5, r * 0.24, kWhite);
                break;
            case NutLook::Tightened:
                nutShape(cr, cx, cy, r, kGo);
                tickMark(cr, cx, cy, r * 1.4, r * 0.42, kInk);
                tickMark(cr, cx, cy, r * 1.4, r * 0.24, kWhite);
                break;
        }
    };
}

Painter jackArt(bool rightSide) {
    return [rightSide](cairo_t* cr, double w, double h) {
        cairo_save(cr);
        if (!rightSide) {
            cairo_translate(cr, w, 0);
            cairo_scale(cr, -1, 1);
        }
        drawJackBody(cr, w, h);
        cairo_restore(cr);
        // The hint stays on the side that is on screen, whichever way the jack faces.
        double hintX = rightSide ? w * 0.25 : w * 0.75;
        pumpHint(cr, hintX, h * 0.14, h * 0.46, w * 0.3);
        drawText(cr, "PUMP", w / 2, h * 0.53, captionStyle(w * 0.19, kAmber));
    };
}

Painter lugGunArt() {
    return [](cairo_t* cr, double w, double h) {
        // Turned a quarter clockwise here so the game's anticlockwise turn undoes it.
        cairo_save(cr);
        cairo_translate(cr, w, 0);
        cairo_rotate(cr, M_PI / 2);
        gunInFinalPose(cr, h, w);
        cairo_restore(cr);
    };
}

Painter gunModeButtonArt(GunMode mode, bool current) {
    return [mode, current](cairo_t* cr, double w, double h) {
        bool loosen = mode == GunMode::Loosen;
        Rgba lit = loosen ? kTeamOrange : kGo;
        Rgba face = current ? lit : Rgba{0.32, 0.34, 0.38, 1};
        double sink = current ? 3 : 0;
        if (!current) {
            roundedRectPath(cr, 2, 6, w - 4, h - 8, 14);
            fillPath(cr, {0.12, 0.13, 0.15, 1});
        }
        roundedRectPath(cr, 2, 2 + sink, w - 4, h - 8, 14);
        fillVertical(cr, 2 + sink, h - 6 + sink, current ? darker(face, 0.05) : lighter(face, 0.2),
                     darker(face, current ? 0.4 : 0.2));
        roundedRectPath(cr, 2, 2 + sink, w - 4, h - 8, 14);
        strokePath(cr, current ? 4 : 3, current ? kAmber : kInk);
        // Anticlockwise for loosening, clockwise for tightening, like the nut itself turns.
        double cx = h * 0.48 + 2, cy = (h - 8) / 2 + 2 + sink, r = h * 0.24;
        if (loosen) {
            curvedArrow(cr, cx, cy, r, 0.35 * M_PI, -1.15 * M_PI, 5, kInk);
            curvedArrow(cr, cx, cy, r, 0.35 * M_PI, -1.15 * M_PI, 2.5, kWhite);
        } else {
            curvedArrow(cr, cx, cy, r, 0.65 * M_PI, 2.15 * M_PI, 5, kInk);
            curvedArrow(cr, cx, cy, r, 0.65 * M_PI, 2.15 * M_PI, 2.5, kWhite);
        }
        const char* text = loosen ? "LOOSEN" : "TIGHTEN";
        double textLeft = h * 0.95;
        double size = fitTextSize(cr, text, w - textLeft - 10, h * 0.36);
        drawText(cr, text, textLeft + (w - textLeft - 6) / 2, cy,
                 captionStyle(size, current ? kWhite : Rgba{0.75, 0.77, 0.8, 1}));
        // An indicator lamp, lit only for the selected mode.
        circlePath(cr, w - 12, 12 + sink, 5);
        strokeKeep(cr, 1.5, kInk);
        fillPath(cr, current ? Rgba{1, 1, 0.6, 1} : Rgba{0.2, 0.2, 0.2, 1});
    };
}

Painter gasCanArt(GasCanLook look) {
    return [look](cairo_t* cr, double w, double h) {
        switch (look) {
            case GasCanLook::Full:
                gasCan(cr, w, h, kStop, "GAS");
                break;
            case GasCanLook::Glowing:
                for (int i = 5; i >= 1; --i) {
                    roundedRectPath(cr, w * 0.06 - i * 1.6, h * 0.26 - i * 1.6, w * 0.88 + i * 3.2,
                                    h * 0.71 + i * 3.2, w * 0.1 + i);
                    fillPath(cr, {1, 0.9, 0.3, 0.13});
                }
                gasCan(cr, w, h, lighter(kStop, 0.25), "GAS");
                break;
            case GasCanLook::SecondFill:
                gasCan(cr, w, h, kStop, "GAS 2");
                break;
        }
    };
}

Painter dropJackArt() {
    return [](cairo_t* cr, double w, double h) {
        roundedRectPath(cr, 4, 8, w - 8, h - 10, 18);
        fillPath(cr, darker(kStop, 0.55));
        roundedRectPath(cr, 4, 3, w - 8, h - 12, 18);
        fillVertical(cr, 3, h - 9, lighter(kStop, 0.25), darker(kStop, 0.2));
        roundedRectPath(cr, 4, 3, w - 8, h - 12, 18);
        strokePath(cr, 4, kInk);
        // Down arrow: the car comes down.
        double cx = w / 2;
        cairo_move_to(cr, cx - 10, 12);
        cairo_line_to(cr, cx + 10, 12);
        cairo_line_to(cr, cx + 10, 30);
        cairo_line_to(cr, cx + 24, 30);
        cairo_line_to(cr, cx, 50);
        cairo_line_to(cr, cx - 24, 30);
        cairo_line_to(cr, cx - 10, 30);
        cairo_close_path(cr);
        strokeKeep(cr, 3, kInk);
        fillPath(cr, kWhite);
        double size = fitTextSize(cr, "DROP JACK", w * 0.82, h * 0.3);
        drawText(cr, "DROP JACK", cx, h * 0.68, captionStyle(size));
    };
}

Painter wiperArt(bool mirrored) {
    return [mirrored](cairo_t* cr, double w, double h) {
        cairo_save(cr);
        if (mirrored) {
            cairo_translate(cr, w, 0);
            cairo_scale(cr, -1, 1);
        }
        // Rubber blade and its holder along the bottom.
        roundedRectPath(cr, 6, h * 0.7, w * 0.68, h * 0.2, 4);
        strokeKeep(cr, 2, kInk);
        fillPath(cr, {0.1, 0.1, 0.11, 1});
        roundedRectPath(cr, 10, h * 0.5, w * 0.62, h * 0.22, 5);
        strokeKeep(cr, 2.5, kInk);
        fillVertical(cr, h * 0.5, h * 0.72, lighter(kSteel, 0.3), darker(kSteel, 0.3));
        // Arm up to the handle on the right, where the finger holds it.
        cairo_move_to(cr, w * 0.4, h * 0.55);
        cairo_line_to(cr, w * 0.8, h * 0.3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        strokePath(cr, h * 0.16, kInk);
        cairo_move_to(cr, w * 0.4, h * 0.55);
        cairo_line_to(cr, w * 0.8, h * 0.3);
        strokePath(cr, h * 0.09, kSteel);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        roundedRectPath(cr, w * 0.72, h * 0.08, w * 0.26, h * 0.42, h * 0.2);
        strokeKeep(cr, 3, kInk);
        fillVertical(cr, h * 0.08, h * 0.5, lighter(kTeamOrange, 0.2), darker(kTeamOrange, 0.2));
        drawText(cr, "WIPE", w * 0.85, h * 0.29, captionStyle(h * 0.24));
        cairo_restore(cr);
    };
}

Painter windshieldArt(bool dirty) {
    return [dirty](cairo_t* cr, double w, double h) {
        glassShape(cr, w, h);
        fillVertical(cr, 0, h, {0.55, 0.72, 0.88, 0.96}, {0.2, 0.32, 0.5, 0.96});
        // Reflection streaks.
        cairo_save(cr);
        glassShape(cr, w, h);
        cairo_clip(cr);
        for (int i = 0; i < 3; ++i) {
            double x = w * (0.15 + 0.28 * i);
            cairo_move_to(cr, x, h);
            cairo_line_to(cr, x + w * 0.12, 0);
            cairo_line_to(cr, x + w * 0.16, 0);
            cairo_line_to(cr, x + w * 0.04, h);
            cairo_close_path(cr);
            fillPath(cr, {1, 1, 1, dirty ? 0.1 : 0.28});
        }
        if (dirty) {
            Dice dice(1234);
            for (int i = 0; i < 70; ++i) {
                double x = dice.range(0, w), y = dice.range(0, h), r = dice.range(6, 26);
                circlePath(cr, x, y, r);
                fillPath(cr, {0.36, 0.26, 0.14, dice.range(0.45, 0.8)});
                for (int j = 0; j < 4; ++j) {
                    circlePath(cr, x + dice.range(-2, 2) * r, y + dice.range(-2, 2) * r,
                               r * dice.range(0.15, 0.35));
                    fillPath(cr, {0.3, 0.22, 0.12, 0.7});
                }
            }
            // Bugs.
            for (int i = 0; i < 14; ++i) {
                double x = dice.range(30, w - 30), y = dice.range(20, h - 20);
                circlePath(cr, x, y, 4);
                fillPath(cr, {0.15, 0.3, 0.05, 0.9});
                circlePath(cr, x, y, 9);
                fillPath(cr, {0.7, 0.8, 0.2, 0.35});
            }
        } else {
            for (const auto& sp :
                 {std::pair<double, double>{0.2, 0.3}, {0.55, 0.2}, {0.8, 0.6}, {0.35, 0.7}}) {
                double x = w * sp.first, y = h * sp.second;
                cairo_move_to(cr, x - 22, y);
                cairo_line_to(cr, x + 22, y);
                cairo_move_to(cr, x, y - 22);
                cairo_line_to(cr, x, y + 22);
                strokePath(cr, 4, {1, 1, 1, 0.9});
                circlePath(cr, x, y, 7);
                fillPath(cr, {1, 1, 1, 1});
            }
        }
        cairo_restore(cr);
        glassShape(cr, w, h);
        strokePath(cr, dirty ? 10 : 14, dirty ? kInk : Rgba{1, 0.95, 0.55, 1});
        if (dirty) {
            // Sweep hint from the wiper's start at the top right to the lower left.
            double x0 = w * 0.9, y0 = h * 0.12, x1 = w * 0.14, y1 = h * 0.78;
            double dash[] = {18, 12};
            cairo_set_dash(cr, dash, 2, 0);
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x1 + 30, y1 - 26);
            strokePath(cr, 9, kInk);
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x1 + 30, y1 - 26);
            strokePath(cr, 5, kAmber);
            cairo_set_dash(cr, nullptr, 0, 0);
            arrowHead(cr, x1, y1, std::atan2(y1 - y0, x1 - x0), 40, kAmber);
            drawText(cr, "WIPE THE WINDSHIELD", w / 2, h * 0.5, captionStyle(34));
        } else {
            drawText(cr, "CLEAN!", w / 2, h * 0.5, captionStyle(60, {1, 0.95, 0.55, 1}));
        }
    };
}

Painter hudGasCanArt(int fillNumber, double canRight) {
    return [fillNumber, canRight](cairo_t* cr, double, double h) {
        // The rest stays transparent: the gauge beside the can shows through.
        double s = h - 4;
        double left = canRight - s * 0.85;
        cairo_save(cr);
        cairo_translate(cr, left, 2);
        gasCan(cr, s * 0.85, s, fillNumber == 1 ? kStop : kTeamOrange, "");
        cairo_restore(cr);
        circlePath(cr, left + s * 0.72, h * 0.66, h * 0.2);
        strokeKeep(cr, 2, kInk);
        fillPath(cr, kAmber);
        TextStyle t;
        t.size = h * 0.3;
        t.fill = kInk;
        drawText(cr, fillNumber == 1 ? "1" : "2", left + s * 0.72, h * 0.66, t);
    };
}

Painter hudGaugeArt() {
    return [](cairo_t* cr, double w, double h) {
        roundedRectPath(cr, 1.5, 1.5, w - 3, h - 3, h / 2 - 1);
        strokeKeep(cr, 3, kInk);
        fillVertical(cr, 0, h, {0.08, 0.08, 0.1, 0.9}, {0.2, 0.2, 0.24, 0.9});
        for (int i = 1; i < 4; ++i) {
            cairo_move_to(cr, w * i / 4.0, h * 0.2);
            cairo_line_to(cr, w * i / 4.0, h * 0.8);
        }
        strokePath(cr, 2, {1, 1, 1, 0.25});
    };
}

Painter hudGaugeFillArt() {
    return [](cairo_t* cr, double w, double h) {
        // Darker where the fuel starts, brighter towards full, gloss along the top.
        roundedRectPath(cr, 0, 0, w, h, h / 2);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.05, 0.5, 0.12, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.8, 1, 0.3, 1);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        roundedRectPath(cr, 0, h * 0.55, w, h * 0.45, h / 2);
        fillPath(cr, {0, 0.2, 0, 0.25});
        roundedRectPath(cr, h * 0.3, h * 0.12, w - h * 0.6, h * 0.28, h * 0.14);
        fillPath(cr, {1, 1, 1, 0.45});
    };
}

Painter switchGunHintArt() {
    return [](cairo_t* cr, double w, double h) {
        roundedRectPath(cr, 2, 2, w - 4, h - 4, 12);
        fillPath(cr, kAmber);
        cairo_save(cr);
        roundedRectPath(cr, 2, 2, w - 4, h - 4, 12);
        cairo_clip(cr);
        for (double x = -h; x < w + h; x += 24) {
            cairo_move_to(cr, x, h);
            cairo_line_to(cr, x + h, 0);
            cairo_line_to(cr, x + h + 10, 0);
            cairo_line_to(cr, x + 10, h);
            cairo_close_path(cr);
        }
        fillPath(cr, {0.08, 0.08, 0.1, 1});
        cairo_restore(cr);
        roundedRectPath(cr, 10, 9, w - 20, h - 18, 8);
        fillPath(cr, kAmber);
        roundedRectPath(cr, 2, 2, w - 4, h - 4, 12);
        strokePath(cr, 3, kInk);
        double size = fitTextSize(cr, "SWITCH GUN MODE!", w - 34, h * 0.4);
        TextStyle s;
        s.size = size;
        s.fill = kInk;
        drawText(cr, "SWITCH GUN MODE!", w / 2, h / 2, s);
    };
}

Painter exitButtonArt() {
    return [](cairo_t* cr, double w, double h) {
        double r = std::min(w, h) / 2 - 2;
        circlePath(cr, w / 2, h / 2, r);
        strokeKeep(cr, 3, kInk);
        fillRadial(cr, w / 2 - r * 0.3, h / 2 - r * 0.3, r * 1.5, lighter(kStop, 0.3),
                   darker(kStop, 0.3));
        crossMark(cr, w / 2, h * 0.4, r * 0.8, r * 0.2, kInk);
        crossMark(cr, w / 2, h * 0.4, r * 0.8, r * 0.11, kWhite);
        drawText(cr, "EXIT", w / 2, h * 0.74, captionStyle(r * 0.38));
    };
}

}  // namespace assetgen
