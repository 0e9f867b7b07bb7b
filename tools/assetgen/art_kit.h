#pragma once

#include <string>

#include "draw.h"
#include "picture.h"
#include "text.h"

namespace assetgen {

// The game's colours.
namespace palette {
const Rgba kInk = {0.07, 0.08, 0.11, 1};
const Rgba kPanel = {0.09, 0.12, 0.17, 0.92};
const Rgba kAmber = {1.0, 0.72, 0.05, 1};
const Rgba kTeamBlue = {0.11, 0.33, 0.72, 1};
const Rgba kTeamOrange = {1.0, 0.48, 0.1, 1};
const Rgba kGo = {0.16, 0.7, 0.27, 1};
const Rgba kStop = {0.84, 0.2, 0.16, 1};
const Rgba kSteel = {0.72, 0.75, 0.79, 1};
const Rgba kRubber = {0.1, 0.1, 0.11, 1};
const Rgba kWhite = {1, 1, 1, 1};
}  // namespace palette

// The font size whose capitals are 20 px tall: the smallest text in the game's pictures, which
// reads on a 6-inch phone in landscape (about 2 mm). assetgen refuses anything smaller.
constexpr double kReadableTextSize = 28;

enum class ButtonLook { Up, Down };

// White capitals with a dark rim, the house style of every caption.
TextStyle captionStyle(double size, const Rgba& fill = palette::kWhite);

// A line of text fitted into the whole picture.
Painter captionArt(const std::string& text, const Rgba& fill = palette::kWhite);

// Rounded button with a caption. Down is the pressed or current state: darker face, lit rim,
// sunk caption.
Painter pillButtonArt(const std::string& text, const Rgba& face, ButtonLook look);
void drawPillButton(cairo_t* cr, double x, double y, double w, double h, const std::string& text,
                    const Rgba& face, ButtonLook look);

// Round button; `icon` draws into the button's inner square (x, y, size).
using IconDrawer = void (*)(cairo_t* cr, double x, double y, double size);
Painter roundButtonArt(IconDrawer icon, const Rgba& face, ButtonLook look);
void drawRoundButton(cairo_t* cr, double cx, double cy, double radius, IconDrawer icon,
                     const Rgba& face, ButtonLook look);

// A dark rounded panel filling the picture, with a thin amber rim.
void drawPanel(cairo_t* cr, double x, double y, double w, double h, double radius,
               double opacity = 0.92);

// Icons, each drawn inside the square (x, y, size).
void iconPlay(cairo_t* cr, double x, double y, double size);
void iconQuestion(cairo_t* cr, double x, double y, double size);
void iconTwoHelmets(cairo_t* cr, double x, double y, double size);
void iconTrophy(cairo_t* cr, double x, double y, double size);
void iconInfo(cairo_t* cr, double x, double y, double size);
void iconHome(cairo_t* cr, double x, double y, double size);
void iconPower(cairo_t* cr, double x, double y, double size);
void iconSpeaker(cairo_t* cr, double x, double y, double size, bool muted);
void iconStopwatch(cairo_t* cr, double x, double y, double size);
void iconHelmet(cairo_t* cr, double cx, double cy, double size, const Rgba& shell, bool faceLeft);

// Black-and-white chequered rectangle with `cells` columns.
void drawChequer(cairo_t* cr, double x, double y, double w, double h, int cells);

// Tire seen from the side: rubber, rim, and the five lug studs at the hub's nut ring.
void drawTire(cairo_t* cr, double cx, double cy, double radius, const Rgba& stripe, bool spinning);

}  // namespace assetgen
