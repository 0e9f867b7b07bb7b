#include "art_tutorial.h"

#include <cmath>

#include "art_car.h"
#include "art_kit.h"
#include "art_pit.h"

namespace assetgen {

using namespace palette;

namespace {

const double kIconBox = 170;

// Draws another picture's painter into a box, keeping its proportions.
void inset(cairo_t* cr, const Painter& paint, double pw, double ph, double cx, double cy,
           double box) {
    double scale = box / std::max(pw, ph);
    cairo_save(cr);
    cairo_translate(cr, cx - pw * scale / 2, cy - ph * scale / 2);
    cairo_scale(cr, scale, scale);
    paint(cr, pw, ph);
    cairo_restore(cr);
}

void drawIcon(cairo_t* cr, TutorialIcon icon, double cx, double cy) {
    switch (icon) {
        case TutorialIcon::Car:
            inset(cr, tireArt(TireLook::Spinning), 250, 250, cx, cy, kIconBox * 0.8);
            break;
        case TutorialIcon::GasCan:
            inset(cr, gasCanArt(GasCanLook::Full), 110, 130, cx, cy, kIconBox * 0.85);
            break;
        case TutorialIcon::Loosen:
            inset(cr, lugNutArt(NutLook::OnWheel), 34, 34, cx, cy - 30, 70);
            inset(cr, gunModeButtonArt(GunMode::Loosen, true), 150, 70, cx, cy + 45, 150);
            break;
        case TutorialIcon::Jack:
            inset(cr, jackArt(true), 150, 260, cx, cy, kIconBox);
            break;
        case TutorialIcon::NewTire:
            inset(cr, tireArt(TireLook::NewLoose), 250, 250, cx, cy, kIconBox * 0.85);
            break;
        case TutorialIcon::Tighten:
            inset(cr, lugNutArt(NutLook::Tightened), 34, 34, cx, cy - 30, 70);
            inset(cr, gunModeButtonArt(GunMode::Tighten, true), 150, 70, cx, cy + 45, 150);
            break;
        case TutorialIcon::Windshield:
            inset(cr, windshieldArt(true), 760, 300, cx, cy - 10, kIconBox * 0.95);
            inset(cr, wiperArt(false), 260, 60, cx + 10, cy + 45, 120);
            break;
        case TutorialIcon::DropJack:
            inset(cr, dropJackArt(), 170, 110, cx, cy, kIconBox * 0.9);
            break;
        case TutorialIcon::OtherSide:
            curvedArrow(cr, cx, cy, 55, -0.9 * M_PI, 0.1 * M_PI, 12, kInk);
            curvedArrow(cr, cx, cy, 55, -0.9 * M_PI, 0.1 * M_PI, 7, kAmber);
            curvedArrow(cr, cx, cy, 55, 0.1 * M_PI, 1.1 * M_PI, 12, kInk);
            curvedArrow(cr, cx, cy, 55, 0.1 * M_PI, 1.1 * M_PI, 7, kAmber);
            break;
    }
}

void cardFrame(cairo_t* cr, double w, double h) {
    roundedShadow(cr, 8, 8, w - 16, h - 16, 24, 8, 0.5);
    drawPanel(cr, 8, 8, w - 16, h - 16, 24, 0.94);
}

}  // namespace

Painter tutorialCardArt(int step, TutorialIcon icon, const std::string& instruction) {
    return [step, icon, instruction](cairo_t* cr, double w, double h) {
        cardFrame(cr, w, h);
        // Step badge.
        roundedRectPath(cr, 24, 22, 150, 40, 12);
        fillPath(cr, kAmber);
        TextStyle badge;
        badge.size = 24;
        badge.fill = kInk;
        drawText(cr, "STEP " + std::to_string(step), 99, 42, badge);
        // Picture of what to use, on a light disc.
        double iconX = 110, iconY = h * 0.58;
        circlePath(cr, iconX, iconY, 92);
        fillPath(cr, {1, 1, 1, 0.1});
        drawIcon(cr, icon, iconX, iconY);
        drawWrappedText(cr, instruction, 200 + (w - 230) / 2, h * 0.55, w - 250, h * 0.7,
                        captionStyle(40));
    };
}

Painter tutorialDoneCardArt() {
    return [](cairo_t* cr, double w, double h) {
        cardFrame(cr, w, h);
        // The game listens for the tap within 90 of this point.
        double cx = w / 2 - 126, cy = h / 2 + 61;
        circlePath(cr, cx, cy, 78);
        fillPath(cr, {1, 1, 1, 0.12});
        drawRoundButton(cr, cx, cy, 66, iconPlay, kGo, ButtonLook::Up);
        drawText(cr, "PLAY", cx, cy + 36, captionStyle(22));
        drawText(cr, "Well done!", w * 0.66, h * 0.25, captionStyle(52, kAmber));
        drawWrappedText(cr, "Tap PLAY for a real stop", w * 0.66, h * 0.6, w * 0.5, h * 0.4,
                        captionStyle(38));
    };
}

}  // namespace assetgen
