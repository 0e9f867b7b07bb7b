#include "art_tutorial.h"

#include <cmath>

#include "art_car.h"
#include "art_kit.h"
#include "art_pit.h"

namespace assetgen {

using namespace palette;

namespace {

// The card is 560 x 300, centred on the screen: card point (x, y down) = screen (x + 200,
// 470 - y). Where the game puts the objects each card is about, in card points:
const double kBandHeight = 108;         // the opaque band; the wheel's top is below it
const double kHubX = 310, kHubY = 239;  // the first side's hub and its ring of nuts
const double kNutRingRadius = 80;
const double kFillerX = 84;                    // the filler, above the card's top edge
const double kTutorialCanX = 440;              // the tutorial's gas can, above the top edge
const double kLoosenX = 205, kTightenX = 355;  // the airgun's mode buttons, below the card
const double kJackY = 150;                     // the jack, right of the card
const double kNewTireRight = 123;  // right edge of the waiting new tire, left of the card

void outlinedArrow(cairo_t* cr, double x0, double y0, double x1, double y1) {
    const double angle = std::atan2(y1 - y0, x1 - x0);
    const double back = 26;
    const double sx = x1 - back * std::cos(angle), sy = y1 - back * std::sin(angle);
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, sx, sy);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        strokePath(cr, pass == 0 ? 16 : 9, pass == 0 ? kInk : kAmber);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    }
    arrowHead(cr, x1 + 3 * std::cos(angle), y1 + 3 * std::sin(angle), angle, 40, kInk);
    arrowHead(cr, x1, y1, angle, 30, kAmber);
}

// A dashed ring around something to touch; the card's edge cuts it where it runs off.
void targetRing(cairo_t* cr, double cx, double cy, double radius) {
    double dash[] = {16, 10};
    cairo_set_dash(cr, dash, 2, 0);
    circlePath(cr, cx, cy, radius);
    strokePath(cr, 9, kInk);
    circlePath(cr, cx, cy, radius);
    strokePath(cr, 5, kAmber);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void pointAt(cairo_t* cr, TutorialIcon icon, double w, double h) {
    switch (icon) {
        case TutorialIcon::Car:  // the car drives in from the left
            outlinedArrow(cr, 30, 190, 170, 190);
            break;
        case TutorialIcon::GasCan:
            // Both above the card: arrows out of its top edge, either side of the badge.
            outlinedArrow(cr, kTutorialCanX, 44, kTutorialCanX, 2);
            outlinedArrow(cr, kFillerX, 44, kFillerX, 2);
            break;
        case TutorialIcon::Loosen:
            targetRing(cr, kHubX, kHubY, kNutRingRadius);
            outlinedArrow(cr, kLoosenX - 20, h - 70, kLoosenX, h - 4);
            break;
        case TutorialIcon::Jack:
            outlinedArrow(cr, w - 110, kJackY, w - 4, kJackY);
            break;
        case TutorialIcon::NewTire:
            targetRing(cr, kHubX, kHubY, 62);
            outlinedArrow(cr, kNewTireRight + 6, kHubY, kHubX - 70, kHubY);
            break;
        case TutorialIcon::Tighten:
            targetRing(cr, kHubX, kHubY, kNutRingRadius);
            outlinedArrow(cr, kTightenX + 40, h - 70, kTightenX + 10, h - 4);
            break;
        case TutorialIcon::Windshield:  // the wiper waits above the card's right end
            outlinedArrow(cr, w - 110, 190, w - 30, kBandHeight + 6);
            break;
        case TutorialIcon::DropJack:  // the button appears below the card's right end
            outlinedArrow(cr, w - 110, h - 90, w - 20, h - 4);
            break;
        case TutorialIcon::OtherSide:
            // Beside the wheel, not over it: the car turns round.
            curvedArrow(cr, w - 70, 200, 40, -0.9 * M_PI, 0.1 * M_PI, 12, kInk);
            curvedArrow(cr, w - 70, 200, 40, -0.9 * M_PI, 0.1 * M_PI, 7, kAmber);
            curvedArrow(cr, w - 70, 200, 40, 0.1 * M_PI, 1.1 * M_PI, 12, kInk);
            curvedArrow(cr, w - 70, 200, 40, 0.1 * M_PI, 1.1 * M_PI, 7, kAmber);
            break;
    }
}

// Corner brackets frame the see-through part without covering anything in it.
void cornerBrackets(cairo_t* cr, double w, double h) {
    const double arm = 40, inset = 6;
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, inset, h - inset - arm);
        cairo_line_to(cr, inset, h - inset);
        cairo_line_to(cr, inset + arm, h - inset);
        cairo_move_to(cr, w - inset - arm, h - inset);
        cairo_line_to(cr, w - inset, h - inset);
        cairo_line_to(cr, w - inset, h - inset - arm);
        strokePath(cr, pass == 0 ? 8 : 4, pass == 0 ? kInk : kAmber);
    }
}

void cardFrame(cairo_t* cr, double w, double h) {
    roundedShadow(cr, 8, 8, w - 16, h - 16, 24, 8, 0.5);
    drawPanel(cr, 8, 8, w - 16, h - 16, 24, 0.94);
}

}  // namespace

Painter tutorialCardArt(int step, TutorialIcon icon, const std::string& instruction) {
    return [step, icon, instruction](cairo_t* cr, double w, double h) {
        // Only a band along the top edge is opaque: the middle of the card lies over the
        // wheel, whose nuts, hub and new tire the player must see and touch.
        roundedShadow(cr, 4, 4, w - 8, kBandHeight - 8, 18, 6, 0.5);
        drawPanel(cr, 4, 4, w - 8, kBandHeight - 8, 18, 0.94);
        cornerBrackets(cr, w, h);
        pointAt(cr, icon, w, h);
        // Step badge in the band's top row, between the arrows that leave the top edge.
        roundedRectPath(cr, 200, 12, 124, 34, 10);
        fillPath(cr, kAmber);
        TextStyle badge;
        badge.size = kReadableTextSize;
        badge.fill = kInk;
        drawText(cr, "STEP " + std::to_string(step), 262, 29, badge);
        drawWrappedText(cr, instruction, w / 2, 77, w - 40, 56,
                        captionStyle(kReadableTextSize + 2));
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
        drawText(cr, "PLAY", cx, cy + 42, captionStyle(kReadableTextSize));
        drawText(cr, "Well done!", w * 0.66, h * 0.25, captionStyle(52, kAmber));
        drawWrappedText(cr, "Tap PLAY for a real stop", w * 0.66, h * 0.6, w * 0.5, h * 0.4,
                        captionStyle(38));
    };
}

}  // namespace assetgen
