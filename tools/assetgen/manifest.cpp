#include "manifest.h"

#include "art_car.h"
#include "art_kit.h"
#include "art_menus.h"
#include "art_pit.h"
#include "art_results.h"
#include "art_screens.h"
#include "art_tutorial.h"
#include "car_geometry.h"
#include "sounds.h"

namespace assetgen {

using namespace palette;

namespace {

// Screens are drawn for the 960 x 640 design screen; the game stretches them to the window.
const int kScreenW = 960;
const int kScreenH = 640;

// Wheel-sized pictures: the wheel, its looks and the new tire share one size so they swap in
// place and the nuts sit on the studs.
const int kWheel = car::kWheelSize;

// Menus place pictures by their top-left corner on a 480 x 320 grid doubled into design units.
// A pressed image placed at an offset from its normal image must be smaller by twice that
// offset to sit centred on it.
const int kPitNowButton = 164;                   // pressed offset (24, 22)
const int kHowButtonW = 136, kHowButtonH = 108;  // pressed offset (18, 14)

// The records panel: 7 rows of times whose label is one font line (48 px) scaled by 0.8,
// stepping 0.9 label heights down from 80 % of the panel's height.
// The panel stops short of the chequered footer (the bottom 46 of the screen).
const int kRecordsPanelW = 420, kRecordsPanelH = 390;
const double kRecordsPanelTop = 2 * 101;
const double kRecordsTowerTop = 2 * 70;
const double kRecordsLabelH = 48 * 0.8;
const double kRecordsFirstRowCentre =
    kRecordsPanelTop + kRecordsPanelH * 0.2 - kRecordsLabelH / 2 - kRecordsTowerTop;
const double kRecordsRowStep = kRecordsLabelH * 0.9;

// The results rows sit at design y 380 down to 180 in steps of 40 (y up); the captions plate
// starts at layout (67, 112), i.e. 224 from the top.
const double kResultsPlateTop = 2 * 112;
std::vector<double> resultsRowCentres() {
    std::vector<double> rows;
    for (int i = 0; i < 6; ++i) rows.push_back((kScreenH - (380 - 40 * i)) - kResultsPlateTop);
    return rows;
}

const int kPitNowH = 150, kPitNowLift = 60;
Painter liftedPill(const std::string& text, const Rgba& face, ButtonLook look) {
    return [text, face, look](cairo_t* cr, double w, double h) {
        drawPillButton(cr, 0, 0, w, h - kPitNowLift, text, face, look);
    };
}

Picture pic(const std::string& name, int w, int h, Painter paint) {
    return {name, w, h, std::move(paint)};
}

// HUD fuel gauge. The game puts the can icon in the top-right corner and centres the gauge
// 21 px right of the icon's centre, at the icon's height. A thin strip along the top edge
// leaves the tutorial's gas can (x 585..695, hanging down from the top) in view; a wide,
// mostly transparent icon moves the gauge left to x 700..800, clear of the second side's
// filler cap (x 815..861) and of the percentage at the corner. The can is drawn just left of
// the gauge and the bar fits inside the gauge's rim.
const int kHudIconW = 462, kHudIconH = 48;
const int kHudGaugeW = 100, kHudGaugeH = 26;
const int kHudBarW = 90, kHudBarH = 16;
const double kHudGaugeLeftInIcon = kHudIconW / 2.0 + 21 - kHudGaugeW / 2.0;
// Wide enough for "100%" in the game's 15 px label shown twice its size, whose right edge is
// about 8 px in from the screen's.
const double kHudPercentPlateW = 80;

const int kGasCanH = 130;

// The switch hint is centred over the gun (x 436), its bottom edge at the gun's centre (y 49):
// its sign stands right of the TIGHTEN button (x 630), from x 636.
const int kSwitchHintW = 740, kSwitchHintH = 120;
const double kSwitchSignLeft = 636 - (436 - kSwitchHintW / 2.0);

std::vector<Picture> standaloneImages() {
    const int W = car::kHalfWidth, H = car::kHeight;
    return {
        pic("imStock2.png", kScreenW, kScreenH, menuBackgroundArt()),
        pic("imgTalvaneLogo.png", kScreenW, kScreenH, studioLogoArt()),
        // Shown on the logo's sprite with the logo's texture rectangle: same pixel size.
        pic("Default.png", kScreenW, kScreenH, titleScreenArt()),
        pic("imLoading.png", kScreenW, kScreenH, loadingScreenArt()),
        pic("imLogo.png", 400, 120, gameLogoArt()),
        pic("QRN_Bg2.png", kScreenW, kScreenH, pitBackgroundArt(false)),
        pic("QRN_flippedBg.png", kScreenW, kScreenH, pitBackgroundArt(true)),
        pic("imFrontRightOrvek.png", W, H, frontBodyArt()),
        pic("imRearRightOrvek.png", W, H, rearBodyArt(CarSide::First)),
        pic("imgRearLeftOrvek.png", W, H, rearBodyArt(CarSide::Second)),
        pic("imgTireSpinning.png", kWheel, kWheel, tireArt(TireLook::Spinning)),
        pic("imgSPTire.png", kWheel, kWheel, tireArt(TireLook::Parked)),
        pic("SP_TireGreen.png", kWheel, kWheel, tireArt(TireLook::NewFitted)),
        pic("SP_Tire.png", kWheel, kWheel, tireArt(TireLook::SecondSideOld)),
        pic("imgNewTire.png", kWheel, kWheel, tireArt(TireLook::NewLoose)),
        // Twice the can's height: it hangs from the top edge by its centre, the can in the
        // lower half, so all of it is on the screen.
        pic("SP_Gas.png", 110, 2 * kGasCanH, gasCanArt(GasCanLook::Full)),
        pic("SP_GasGlowing.png", 110, 2 * kGasCanH, gasCanArt(GasCanLook::Glowing)),
        pic("imSPGas.png", 110, 2 * kGasCanH, gasCanArt(GasCanLook::SecondFill)),
        pic("imgWiper.png", 260, 60, wiperArt(false)),
        pic("imgWiper-flipped.png", 260, 60, wiperArt(true)),
        pic("SP_SwitchGun.png", kSwitchHintW, kSwitchHintH, switchGunHintArt(kSwitchSignLeft)),
        pic("SD_WindShieldDirty.png", 760, 300, windshieldArt(true)),
        pic("SD_WindShieldCleanGlowing.png", 760, 300, windshieldArt(false)),
        pic("bz_ig_exit.png", 70, 70, exitButtonArt()),
        // Tutorial cards: one size, so each swaps onto the same sprite.
        pic("imgTutorial_Start.png", 560, 300,
            tutorialCardArt(1, TutorialIcon::Car, "How to play: wait for the car")),
        pic("imgTutorial_Gas.png", 560, 300,
            tutorialCardArt(2, TutorialIcon::GasCan, "Drag the gas can up onto the filler")),
        pic("imgTutorial_Loosen.png", 560, 300,
            tutorialCardArt(3, TutorialIcon::Loosen, "Airgun on LOOSEN: tap the 5 nuts")),
        pic("imgTutorial_Jack.png", 560, 300,
            tutorialCardArt(4, TutorialIcon::Jack, "Pump the jack handle down")),
        pic("imgTutorial_NewTire.png", 560, 300,
            tutorialCardArt(5, TutorialIcon::NewTire, "Drag the new tire onto the hub")),
        pic("imgTutorial_Tighten.png", 560, 300,
            tutorialCardArt(6, TutorialIcon::Tighten, "Switch to TIGHTEN: tap the 5 nuts")),
        pic("imgTutorial_Windshield.png", 560, 300,
            tutorialCardArt(7, TutorialIcon::Windshield, "Drag the wiper across the windshield")),
        pic("imgTutorial_DropJack.png", 560, 300,
            tutorialCardArt(8, TutorialIcon::DropJack, "Press DROP JACK")),
        pic("imgTutorial_OtherSide.png", 560, 300,
            tutorialCardArt(9, TutorialIcon::OtherSide, "Now the other side: tap to start")),
        pic("imgTutorialDone.png", 560, 300, tutorialDoneCardArt()),
        // Practice drills: their buttons on the records screen and their results panel.
        pic("b1DrillJack.png", 170, 64, pillButtonArt("JACK", hex(0xc0392b), ButtonLook::Up)),
        pic("b1DrillGas.png", 170, 64, pillButtonArt("GAS", kTeamOrange, ButtonLook::Up)),
        pic("b1DrillTire.png", 170, 64, pillButtonArt("TIRE", kGo, ButtonLook::Up)),
        pic("imDrillPanel.png", 540, 360, darkPanelArt()),
        // Plays back the best stop; its finger marker shows where each recorded finger is.
        pic("b1WatchBest.png", 240, 64, pillButtonArt("WATCH BEST", kTeamBlue, ButtonLook::Up)),
        pic("imFingerMarker.png", 56, 56, fingerMarkerArt()),
        // Multiplayer screen.
        pic("mainMenu.png", 200, 70, pillButtonArt("MAIN MENU", kTeamBlue, ButtonLook::Up)),
        pic("mainMenuTouch.png", 200, 70, pillButtonArt("MAIN MENU", kTeamBlue, ButtonLook::Down)),
        pic("fb.png", 340, 90, pillButtonArt("FACEBOOK FRIENDS", hex(0x3b5998), ButtonLook::Up)),
        pic("fbTouch.png", 340, 90,
            pillButtonArt("FACEBOOK FRIENDS", hex(0x3b5998), ButtonLook::Down)),
        pic("rand.png", 340, 90, pillButtonArt("RANDOM PLAYER", kTeamOrange, ButtonLook::Up)),
        pic("randTouch.png", 340, 90,
            pillButtonArt("RANDOM PLAYER", kTeamOrange, ButtonLook::Down)),
        // The game stands Pit Now at its height / 1.8: a transparent strip under the button
        // lifts it clear of the chequered footer (the bottom 46).
        pic("pitNow.png", 300, kPitNowH, liftedPill("PIT NOW", kGo, ButtonLook::Up)),
        pic("pitNowTouch.png", 300, kPitNowH, liftedPill("PIT NOW", kGo, ButtonLook::Down)),
    };
}

SheetContent pitToolsSheet() {
    return {"SP1.plist",
            {
                // The jack stands at the right edge (x = 960 - w / 2.5) and is pumped
                // between heights 220 and 320.
                pic("SP_JackRight.png", 150, 260, jackArt(true)),
                pic("SP_JackLeft.png", 150, 260, jackArt(false)),
                // Nuts ride a ring of radius about 50 around the hub.
                pic("SP_LugNut.png", 34, 34, lugNutArt(NutLook::OnWheel)),
                pic("SP_LugNutRed1.png", 34, 34, lugNutArt(NutLook::WrongTool)),
                pic("SP_LugNutGreen1.png", 34, 34, lugNutArt(NutLook::Tightened)),
                pic("SP_DropJack.png", 170, 110, dropJackArt()),
                pic("SP_FuelHint.png", 100, 140, fuelHintArt()),
                pic("SP_LugGun.png", 140, 280, lugGunArt()),
            },
            ""};
}

SheetContent controlsSheet() {
    return {"SP2.plist",
            {
                pic("SP_LoosenDown.png", 150, 70, gunModeButtonArt(GunMode::Loosen, true)),
                pic("SP_LoosenUp.png", 150, 70, gunModeButtonArt(GunMode::Loosen, false)),
                pic("SP_TightenUp.png", 150, 70, gunModeButtonArt(GunMode::Tighten, false)),
                pic("SP_TightenDown.png", 150, 70, gunModeButtonArt(GunMode::Tighten, true)),
                pic("SP_GasCan1.png", kHudIconW, kHudIconH,
                    hudGasCanArt(1, kHudGaugeLeftInIcon - 3, kHudPercentPlateW)),
                pic("SP_GasCan2.png", kHudIconW, kHudIconH,
                    hudGasCanArt(2, kHudGaugeLeftInIcon - 3, kHudPercentPlateW)),
                pic("SP_GasEmpty.png", kHudGaugeW, kHudGaugeH, hudGaugeArt()),
                pic("SP_GasBar.png", kHudBarW, kHudBarH, hudGaugeFillArt()),
            },
            // One frame stored turned, so the rotated-frame path is used for real.
            "SP_GasBar.png"};
}

SheetContent countdownSheet() {
    return {"sp_countdown.plist",
            {
                pic("CountdownReady.png", 320, 160, countdownArt("READY")),
                pic("Countdown5.png", 320, 160, countdownArt("5")),
                pic("Countdown4.png", 320, 160, countdownArt("4")),
                pic("Countdown3.png", 320, 160, countdownArt("3")),
                pic("Countdown2.png", 320, 160, countdownArt("2")),
            },
            ""};
}

SheetContent mainMenuSheet() {
    const int pitDownW = kPitNowButton - 2 * 24, pitDownH = kPitNowButton - 2 * 22;
    const int howDownW = kHowButtonW - 2 * 18, howDownH = kHowButtonH - 2 * 14;
    const Rgba records = hex(0x138a8a), multi = hex(0x7a3fb0);
    return {"main_menu.plist",
            {
                pic("imLogoMMIPhone.png", 388, 50, gameLogoArt()),
                pic("b2ButtonUpMMIPhone.png", kPitNowButton, kPitNowButton,
                    roundButtonArt(iconPlay, kGo, ButtonLook::Up)),
                pic("b2ButtonDownMMIPhone.png", pitDownW, pitDownH,
                    roundButtonArt(iconPlay, kGo, ButtonLook::Down)),
                pic("imPitNowMMIPhone.png", 128, 40, captionArt("PIT NOW", kAmber)),
                pic("imAboutMMIPhone.png", 108, 32, captionArt("ABOUT")),
                pic("b2AboutUpMMIPhone.png", 100, 98,
                    roundButtonArt(iconInfo, kTeamBlue, ButtonLook::Up)),
                pic("b2AboutDownMMIPhone.png", 100, 98,
                    roundButtonArt(iconInfo, kTeamBlue, ButtonLook::Down)),
                pic("imQuilletMMIPhone.png", 200, 48, sponsorBadgeArt()),
                pic("b2GetUpMMIPhone.png", 230, 60,
                    pillButtonArt("GET A QUOTE", kTeamOrange, ButtonLook::Up)),
                pic("b2GetDownMMIPhone.png", 230, 60,
                    pillButtonArt("GET A QUOTE", kTeamOrange, ButtonLook::Down)),
                pic("b2HowUpMMIPhone.png", kHowButtonW, kHowButtonH,
                    roundButtonArt(iconQuestion, kTeamOrange, ButtonLook::Up)),
                pic("b2HowDownMMIPhone.png", howDownW, howDownH,
                    roundButtonArt(iconQuestion, kTeamOrange, ButtonLook::Down)),
                pic("imHowMMIPhone.png", 212, 36, captionArt("HOW TO PLAY")),
                pic("imMultiplayerMMIPhone.png", 212, 36, captionArt("MULTIPLAYER")),
                pic("b2MultiplayerUpMMIPhone.png", 120, 112,
                    roundButtonArt(iconTwoHelmets, multi, ButtonLook::Up)),
                pic("b2MultiplayerDownMMIPhone.png", 120, 112,
                    roundButtonArt(iconTwoHelmets, multi, ButtonLook::Down)),
                pic("imRecordsMMIPhone.png", 150, 32, captionArt("RECORDS")),
                pic("b2RecordsUpMMIPhone.png", 104, 100,
                    roundButtonArt(iconTrophy, records, ButtonLook::Up)),
                pic("b2RecordsDownMMIPhone.png", 104, 100,
                    roundButtonArt(iconTrophy, records, ButtonLook::Down)),
                pic("t2SoundOnMMIPhone.png", 80, 80,
                    roundButtonArt([](cairo_t* cr, double x, double y,
                                      double s) { iconSpeaker(cr, x, y, s, false); },
                                   kTeamBlue, ButtonLook::Up)),
                pic("t2SoundOFFMMIPhone.png", 80, 80,
                    roundButtonArt([](cairo_t* cr, double x, double y,
                                      double s) { iconSpeaker(cr, x, y, s, true); },
                                   hex(0x555a66), ButtonLook::Up)),
                pic("imCrew.png", 436, 150, crewArt()),
                pic("b1MainExit.png", 60, 60, roundButtonArt(iconPower, kStop, ButtonLook::Up)),
            },
            ""};
}

// The about and records screens share their corner button and logo.
Picture mainMenuButton(const std::string& name, ButtonLook look) {
    return pic(name, 60, 60, roundButtonArt(iconHome, kTeamBlue, look));
}

SheetContent aboutSheet() {
    const Rgba heading = kAmber;
    return {"about_menu.plist",
            {
                pic("imLogoAboutiPhone.png", 200, 60, gameLogoArt()),
                pic("imBlackAboutiPhone.png", 396, 460, darkPanelArt()),
                pic("imMainmenuAboutiPhone.png", 175, 32, captionArt("MAIN MENU")),
                mainMenuButton("b2MainMenuUpAboutiPhone.png", ButtonLook::Up),
                mainMenuButton("b2MainMenuDownAboutiPhone.png", ButtonLook::Down),
                pic("imAboutAboutiPhone.png", 128, 50, captionArt("ABOUT", heading)),
                pic("imConceptAboutiPhone.png", 268, 32, captionArt("CONCEPT", heading)),
                pic("imZefraAboutiPhone.png", 240, 32, captionArt("ZEFRA ANSEL")),
                pic("imCodingAboutiPhone.png", 232, 32, captionArt("CODING", heading)),
                pic("imScoreAboutiPhone.png", 152, 32, captionArt("SCORE", heading)),
                pic("imMollutAboutiPhone.png", 230, 32, captionArt("DARO MOLLUT")),
                pic("imVelquistAboutiPhone.png", 270, 32, captionArt("VELQUIST STUDIO")),
                pic("imKeshAboutiPhone.png", 100, 32, captionArt("KESH")),
                pic("imTarrowAboutiPhone.png", 195, 32, captionArt("IVO TARROW")),
            },
            ""};
}

SheetContent recordsSheet() {
    return {"record_menu.plist",
            {
                pic("imMainmenuRecordsiPhone.png", 175, 32, captionArt("MAIN MENU")),
                mainMenuButton("b2MainMenuUpRecordsiPhone.png", ButtonLook::Up),
                mainMenuButton("b2MainMenuDownRecordsiPhone.png", ButtonLook::Down),
                pic("imLogoRecordsiPhone.png", 200, 60, gameLogoArt()),
                pic("imBlackRecordsiPhone.png", kRecordsPanelW, kRecordsPanelH, darkPanelArt()),
                // Left of the panel, which starts 70 px right of the tower's left edge.
                pic("imTowerRecordsiPhone.png", 66, 390,
                    timingTowerArt(kRecordsFirstRowCentre, kRecordsRowStep)),
                pic("imLogo2RecordsiPhone.png", 32, 32, flagRoundelArt()),
                pic("imTimesRecordsiPhone.png", 190, 32, captionArt("BEST TIMES", kAmber)),
                pic("imRecordsRecordsiPhone.png", 180, 50, captionArt("RECORDS", kAmber)),
            },
            ""};
}

SheetContent resultsSheet() {
    return {"singlesummaryresult.plist",
            {
                pic("b1RetrySSiPhone.png", 200, 70, pillButtonArt("RETRY", kGo, ButtonLook::Up)),
                pic("b1QuitSSiPhone.png", 200, 70, pillButtonArt("QUIT", kStop, ButtonLook::Up)),
                // The banner hangs down onto the flag's pole; the cloth starts below it.
                pic("imPreviousSSiPhone.png", 300, 46, reportBannerArt()),
                pic("imScoreSSiPhone.png", 260, 260, stopwatchArt()),
                // Starts under the total plate, so the flag is drawn from 70 px in.
                pic("imScore2SSiPhone.png", 300, 110, flagArt(70, 26)),
                // Behind the big total, whose right edge is at x 530.
                pic("imScore3SSiPhone.png", 470, 120, totalPlateArt()),
                pic("imscore4SSiPhone.png", 420, 264,
                    rowCaptionsArt({"1ST SIDE", "2ND SIDE", "LUG NUTS", "JACK", "GAS", "REACTION"},
                                   resultsRowCentres())),
                pic("imKnotSSiPhone.png", 56, 32, knotArt()),
            },
            ""};
}

std::vector<SoundAsset> sounds() {
    return {
        {"QRN_MenuBgSFX.mp3", FileKind::Music, menuTune},
        {"Loop-Car-Sitting.mp3", FileKind::Music, carIdleLoop},
        {"sndCarEntry.wav", FileKind::Effect, carEntrySound},
        {"3-Car-Leaves.mp3", FileKind::Effect, carLeavesSound},
        {"Lug-Nut-Loosen.wav", FileKind::Effect, lugLoosenSound},
        {"Lug-Nut-Tighten.wav", FileKind::Effect, lugTightenSound},
        {"New-Wheel-On.wav", FileKind::Effect, wheelOnSound},
    };
}

AssetManifest buildManifest() {
    AssetManifest m;
    m.images = standaloneImages();
    m.sheets = {pitToolsSheet(), controlsSheet(), countdownSheet(), mainMenuSheet(),
                aboutSheet(),    recordsSheet(),  resultsSheet()};
    // 38.6 px Liberation Sans plus a 2 px rim above and below makes a 48 px line.
    m.font = {"QRN_Font.fnt", 38.6, 2};
    m.sounds = sounds();
    return m;
}

}  // namespace

const AssetManifest& assetManifest() {
    static const AssetManifest manifest = buildManifest();
    return manifest;
}

}  // namespace assetgen
