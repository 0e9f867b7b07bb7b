#include "art_pit.h"

#include <cmath>

namespace assetgen {

using namespace palette;

namespace {

void nutShape(cairo_t* cr, double cx, double cy, double r, const Rgba& metal) {
    hexagonPath(cr, cx, cy, r);
    strokeKeep(cr, std::max(2.0, r * 0.12), kInk);
    // Lit from straight above, so a nut mirrored for the second side looks the same.
    fillRadial(cr, cx, cy - r * 0.35, r * 1.4, lighter(metal, 0.5), darker(metal, 0.35));
    circlePath(cr, cx, cy, r * 0.62);
    strokePath(cr, r * 0.08, darker(metal, 0.45));
    circlePath(cr, cx, cy, r * 0.3);
    fillPath(cr, darker(metal, 0.6));
}

// A closed padlock: "tight" without relying on colour, and the same way round when mirrored.
void padlockMark(cairo_t* cr, double cx, double cy, double size) {
    const double bodyW = size * 0.64, bodyH = size * 0.46, bodyTop = cy - size * 0.06;
    const double loopR = size * 0.19, loopY = bodyTop - size * 0.12;
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - loopR, bodyTop + 1);
        cairo_line_to(cr, cx - loopR, loopY);
        cairo_arc(cr, cx, loopY, loopR, M_PI, 2 * M_PI);
        cairo_line_to(cr, cx + loopR, bodyTop + 1);
        strokePath(cr, pass == 0 ? size * 0.24 : size * 0.11, pass == 0 ? kInk : kWhite);
    }
    roundedRectPath(cr, cx - bodyW / 2, bodyTop, bodyW, bodyH, size * 0.08);
    strokeKeep(cr, size * 0.1, kInk);
    fillPath(cr, kWhite);
    circlePath(cr, cx, bodyTop + bodyH * 0.4, size * 0.07);
    fillPath(cr, kInk);
    cairo_rectangle(cr, cx - size * 0.03, bodyTop + bodyH * 0.4, size * 0.06, bodyH * 0.38);
    fillPath(cr, kInk);
}

void drawJackBody(cairo_t* cr, double fullW, double h) {
    // The game stands the jack w / 2.5 in from the screen edge, so the picture's outer tenth
    // hangs off the screen: the jack is drawn in the inner 88 %.
    const double w = fullW * 0.88;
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

// Where the gun shows on screen, in the final pose (280 x 140, y down): the mode buttons cover
// it from y 39 down except for the first 33 px on the left, so the gun lies in the top band
// and only its grip and hose hang down that left edge.
const double kGunBandBottom = 37;
const double kGunLeftColumn = 33;

void gunInFinalPose(cairo_t* cr, double w, double h) {
    // Drawn as seen in the game: a pistol-grip impact wrench on its side, socket to the right.
    const Rgba body = {0.96, 0.62, 0.12, 1};
    const Rgba rubber = {0.13, 0.13, 0.15, 1};
    const double top = 4, bottom = kGunBandBottom - 3, mid = (top + bottom) / 2;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Air hose from the foot of the grip down off the bottom of the screen.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, kGunLeftColumn * 0.45, top + 84);
        cairo_curve_to(cr, kGunLeftColumn * 0.4, h * 0.8, kGunLeftColumn * 0.7, h * 0.9,
                       kGunLeftColumn * 0.6, h);
        strokePath(cr, pass == 0 ? 11 : 7, pass == 0 ? kInk : Rgba{0.2, 0.2, 0.22, 1});
    }
    roundedRectPath(cr, kGunLeftColumn * 0.45 - 7, top + 76, 14, 12, 3);
    strokeKeep(cr, 2, kInk);
    fillVertical(cr, top + 76, top + 88, lighter(kSteel, 0.3), darker(kSteel, 0.3));
    // Grip raked back under the motor, its trigger in front, along the uncovered left edge.
    cairo_move_to(cr, 10, mid);
    cairo_line_to(cr, 2, top + 78);
    cairo_line_to(cr, kGunLeftColumn - 5, top + 78);
    cairo_line_to(cr, kGunLeftColumn + 6, mid);
    cairo_close_path(cr);
    strokeKeep(cr, 3, kInk);
    fillPath(cr, rubber);
    for (int i = 0; i < 4; ++i) {
        double y = top + 40 + 9 * i;
        cairo_move_to(cr, 6 - i * 0.6, y);
        cairo_line_to(cr, kGunLeftColumn - 9 - i * 0.8, y);
    }
    strokePath(cr, 2, {1, 1, 1, 0.18});
    roundedRectPath(cr, kGunLeftColumn - 3, bottom - 2, 6, 16, 2.5);
    strokeKeep(cr, 1.5, kInk);
    fillPath(cr, kStop);
    // Anvil and socket out of the front, towards the right end of the band.
    const double noseX = w * 0.86, socketX = w * 0.92;
    roundedRectPath(cr, noseX - 6, top + 5, socketX - noseX + 8, bottom - top - 10, 4);
    strokeKeep(cr, 2.5, kInk);
    fillVertical(cr, top + 5, bottom - 5, darker(kSteel, 0.1), darker(kSteel, 0.5));
    cairo_rectangle(cr, socketX, top + 3, w - 4 - socketX, bottom - top - 6);
    strokeKeep(cr, 2.5, kInk);
    fillVertical(cr, top + 3, bottom - 3, lighter(kSteel, 0.4), darker(kSteel, 0.35));
    cairo_move_to(cr, socketX + 8, top + 4);
    cairo_line_to(cr, socketX + 8, bottom - 4);
    strokePath(cr, 1.5, {0, 0, 0, 0.35});
    // Motor housing with cooling slots at the back.
    roundedRectPath(cr, 3, top, noseX - 3, bottom - top, (bottom - top) / 2);
    strokeKeep(cr, 3, kInk);
    fillVertical(cr, top, bottom, lighter(body, 0.35), darker(body, 0.3));
    for (int i = 0; i < 3; ++i) {
        double x = 16 + 6 * i;
        cairo_move_to(cr, x, top + 7);
        cairo_line_to(cr, x, bottom - 7);
    }
    strokePath(cr, 2.5, {0, 0, 0, 0.4});
    // The whole gun is a button: say so on its side, as large as the band allows.
    const double plateL = 36, plateR = noseX - 4;
    roundedRectPath(cr, plateL, top + 1, plateR - plateL, bottom - top - 2, 6);
    strokeKeep(cr, 1.5, kInk);
    fillPath(cr, kInk);
    TextStyle s;
    s.fill = kAmber;
    const double room = plateR - plateL - 8;
    std::string hint = "TAP TO SWITCH";
    for (const char* words : {"TAP TO SWITCH", "TAP: SWITCH", "SWITCH"}) {
        hint = words;
        if (fitTextSize(cr, hint, room, kReadableTextSize) >= kReadableTextSize) break;
    }
    s.size = fitTextSize(cr, hint, room, kReadableTextSize);
    drawText(cr, hint, (plateL + plateR) / 2, mid, s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

void gasCan(cairo_t* cr, double w, double h, const Rgba& paint, const std::string& label) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Spout up in the middle of the top: it goes into the filler's ring when the can's top
    // meets the filler at the top edge of the screen.
    cairo_move_to(cr, w * 0.36, h * 0.28);
    cairo_line_to(cr, w * 0.4, h * 0.04);
    cairo_line_to(cr, w * 0.6, h * 0.04);
    cairo_line_to(cr, w * 0.64, h * 0.28);
    cairo_close_path(cr);
    strokeKeep(cr, 3, kInk);
    fillPath(cr, {0.95, 0.8, 0.1, 1});
    // Handle.
    roundedRectPath(cr, w * 0.68, h * 0.1, w * 0.24, h * 0.22, w * 0.06);
    strokeKeep(cr, 3, kInk);
    fillPath(cr, darker(paint, 0.3));
    roundedRectPath(cr, w * 0.73, h * 0.15, w * 0.14, h * 0.1, w * 0.03);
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
    if (!label.empty()) {
        roundedRectPath(cr, w * 0.1, h * 0.56, w * 0.8, h * 0.32, 6);
        fillPath(cr, {1, 1, 1, 0.92});
        TextStyle s;
        s.size = fitTextSize(cr, label, w * 0.8, kReadableTextSize);
        s.fill = kInk;
        drawText(cr, label, w / 2, h * 0.72, s);
    }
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
                padlockMark(cr, cx, cy, r * 1.4);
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
        // Anticlockwise for loosening, clockwise for tightening, like the nut itself turns: a
        // small turn arrow in the corner, the word across the rest.
        double cx = 17, cy = 17 + sink, r = 9;
        if (loosen) {
            curvedArrow(cr, cx, cy, r, 0.35 * M_PI, -1.15 * M_PI, 4.5, kInk);
            curvedArrow(cr, cx, cy, r, 0.35 * M_PI, -1.15 * M_PI, 2.2, kWhite);
        } else {
            curvedArrow(cr, cx, cy, r, 0.65 * M_PI, 2.15 * M_PI, 4.5, kInk);
            curvedArrow(cr, cx, cy, r, 0.65 * M_PI, 2.15 * M_PI, 2.2, kWhite);
        }
        const char* text = loosen ? "LOOSEN" : "TIGHTEN";
        double size = fitTextSize(cr, text, w - 14, kReadableTextSize);
        drawText(cr, text, w / 2, (h - 8) / 2 + 6 + sink,
                 captionStyle(size, current ? kWhite : Rgba{0.75, 0.77, 0.8, 1}));
        // An indicator lamp, lit only for the selected mode.
        circlePath(cr, w - 12, 12 + sink, 5);
        strokeKeep(cr, 1.5, kInk);
        fillPath(cr, current ? Rgba{1, 1, 0.6, 1} : Rgba{0.2, 0.2, 0.2, 1});
    };
}

Painter gasCanArt(GasCanLook look) {
    return [look](cairo_t* cr, double w, double fullH) {
        // The game hangs the can from the top edge by its centre, so only the lower half of
        // the picture is ever on screen: the can is drawn there, whole.
        const double h = fullH / 2;
        cairo_save(cr);
        cairo_translate(cr, 0, h);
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
        cairo_restore(cr);
    };
}

Painter fuelHintArt() {
    return [](cairo_t* cr, double w, double h) {
        // An arrow up to the filler, its point at the picture's top, and the word under it.
        const double x = w / 2, headBottom = 33, shaftBottom = h - 46;
        cairo_move_to(cr, x, 3);
        cairo_line_to(cr, x + 26, headBottom);
        cairo_line_to(cr, x + 11, headBottom);
        cairo_line_to(cr, x + 11, shaftBottom);
        cairo_line_to(cr, x - 11, shaftBottom);
        cairo_line_to(cr, x - 11, headBottom);
        cairo_line_to(cr, x - 26, headBottom);
        cairo_close_path(cr);
        strokeKeep(cr, 4, kInk);
        fillPath(cr, kAmber);
        drawText(cr, "FUEL", x, h - 20, captionStyle(30, kAmber));
    };
}

Painter dropJackArt() {
    return [](cairo_t* cr, double fullW, double h) {
        // Placed w / 2.15 in from the right edge, the picture's last 4 % is off the screen.
        const double w = fullW - 10;
        roundedRectPath(cr, 4, 8, w - 8, h - 10, 18);
        fillPath(cr, darker(kStop, 0.55));
        roundedRectPath(cr, 4, 3, w - 8, h - 12, 18);
        fillVertical(cr, 3, h - 9, lighter(kStop, 0.25), darker(kStop, 0.2));
        roundedRectPath(cr, 4, 3, w - 8, h - 12, 18);
        strokePath(cr, 4, kInk);
        // Down arrow on the left: the car comes down.
        const double ax = 32, top = 22, bottom = h - 26;
        cairo_move_to(cr, ax - 9, top);
        cairo_line_to(cr, ax + 9, top);
        cairo_line_to(cr, ax + 9, bottom - 20);
        cairo_line_to(cr, ax + 20, bottom - 20);
        cairo_line_to(cr, ax, bottom);
        cairo_line_to(cr, ax - 20, bottom - 20);
        cairo_line_to(cr, ax - 9, bottom - 20);
        cairo_close_path(cr);
        strokeKeep(cr, 3, kInk);
        fillPath(cr, kWhite);
        const double textX = (58 + w - 8) / 2, room = w - 8 - 58 - 6;
        double size = std::min(fitTextSize(cr, "DROP", room, kReadableTextSize + 2),
                               fitTextSize(cr, "JACK", room, kReadableTextSize + 2));
        drawText(cr, "DROP", textX, h * 0.3, captionStyle(size));
        drawText(cr, "JACK", textX, h * 0.64, captionStyle(size));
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
        cairo_line_to(cr, w * 0.62, h * 0.4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        strokePath(cr, h * 0.16, kInk);
        cairo_move_to(cr, w * 0.4, h * 0.55);
        cairo_line_to(cr, w * 0.62, h * 0.4);
        strokePath(cr, h * 0.09, kSteel);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        // It rests at x 840, so its right 10 px would be off the screen: the handle stops short.
        const double handleL = w * 0.58, handleR = w - 14;
        roundedRectPath(cr, handleL, 2, handleR - handleL, h * 0.62, h * 0.2);
        strokeKeep(cr, 3, kInk);
        fillVertical(cr, 2, h * 0.62, lighter(kTeamOrange, 0.2), darker(kTeamOrange, 0.2));
        const double size = fitTextSize(cr, "WIPE", handleR - handleL - 10, kReadableTextSize);
        drawText(cr, "WIPE", (handleL + handleR) / 2, 2 + h * 0.31, captionStyle(size));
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

Painter hudGasCanArt(int fillNumber, double canRight, double plateW) {
    return [fillNumber, canRight, plateW](cairo_t* cr, double w, double h) {
        // The rest stays transparent: the gauge beside the can shows through.
        const double s = 30, canW = s * 0.85;
        const double left = canRight - canW - 26;
        // Drawn at twice the size and halved, so the outlines stay thin on so small a can.
        cairo_save(cr);
        cairo_translate(cr, left, (h - s) / 2);
        cairo_scale(cr, 0.5, 0.5);
        gasCan(cr, canW * 2, s * 2, fillNumber == 1 ? kStop : kTeamOrange, "");
        cairo_restore(cr);
        const double badgeR = 17, badgeX = canRight - badgeR - 2, badgeY = h / 2;
        circlePath(cr, badgeX, badgeY, badgeR);
        strokeKeep(cr, 2, kInk);
        fillPath(cr, kAmber);
        TextStyle t;
        t.size = kReadableTextSize;
        t.fill = kInk;
        drawText(cr, fillNumber == 1 ? "1" : "2", badgeX, badgeY, t);
        // A dark plate in the corner under the game's white percentage label, clear of the
        // screen's top and right edges.
        const double margin = 5;
        roundedRectPath(cr, w - plateW - margin, margin, plateW, h - 2 * margin,
                        (h - 2 * margin) / 2);
        strokeKeep(cr, 1.5, kInk);
        fillPath(cr, {0.08, 0.08, 0.1, 0.85});
    };
}

Painter hudGaugeArt() {
    return [](cairo_t* cr, double w, double h) {
        roundedRectPath(cr, 1.5, 1.5, w - 3, h - 3, h / 2 - 1);
        strokeKeep(cr, 2.5, kInk);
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

Painter switchGunHintArt(double signLeft) {
    return [signLeft](cairo_t* cr, double w, double h) {
        // The game centres the picture over the gun, its bottom edge at the gun's centre: the
        // middle of the picture lies over the mode buttons and the gun's label, so it stays
        // empty and the sign stands at the right, pointing left at the buttons.
        const double x = signLeft, sw = w - signLeft - 4;
        arrowHead(cr, x + 4, h - 34, M_PI, 34, kInk);
        arrowHead(cr, x + 8, h - 34, M_PI, 26, kAmber);
        roundedRectPath(cr, x + 14, 2, sw - 14, h - 4, 12);
        fillPath(cr, kAmber);
        cairo_save(cr);
        roundedRectPath(cr, x + 14, 2, sw - 14, h - 4, 12);
        cairo_clip(cr);
        for (double sx = x - h; sx < w + h; sx += 24) {
            cairo_move_to(cr, sx, h);
            cairo_line_to(cr, sx + h, 0);
            cairo_line_to(cr, sx + h + 10, 0);
            cairo_line_to(cr, sx + 10, h);
            cairo_close_path(cr);
        }
        fillPath(cr, {0.08, 0.08, 0.1, 1});
        cairo_restore(cr);
        roundedRectPath(cr, x + 22, 9, sw - 30, h - 18, 8);
        fillPath(cr, kAmber);
        roundedRectPath(cr, x + 14, 2, sw - 14, h - 4, 12);
        strokePath(cr, 3, kInk);
        TextStyle s;
        s.size = kReadableTextSize;
        s.fill = kInk;
        const double cx = x + 14 + (sw - 14) / 2;
        drawText(cr, "SWITCH", cx, h / 2 - 31, s);
        drawText(cr, "GUN", cx, h / 2, s);
        drawText(cr, "MODE!", cx, h / 2 + 31, s);
    };
}

Painter exitButtonArt() {
    return [](cairo_t* cr, double w, double h) {
        double r = std::min(w, h) / 2 - 2;
        circlePath(cr, w / 2, h / 2, r);
        strokeKeep(cr, 3, kInk);
        fillRadial(cr, w / 2 - r * 0.3, h / 2 - r * 0.3, r * 1.5, lighter(kStop, 0.3),
                   darker(kStop, 0.3));
        // A cross and nothing else: a word would be too small to read in so small a button.
        crossMark(cr, w / 2, h / 2, r * 1.0, r * 0.26, kInk);
        crossMark(cr, w / 2, h / 2, r * 1.0, r * 0.15, kWhite);
    };
}

}  // namespace assetgen
