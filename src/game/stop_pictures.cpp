#include "game/stop_pictures.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/texture_cache.h"

namespace pitcrew {

namespace {

// Files, not sheet frames: a sheet's frames all come from its page. A test plays a whole
// stop and fails when one is missing here.
const std::vector<std::string> kBuild = {
    "SP1.png",
    "SP2.png",
    "QRN_Bg2.png",
    "imFrontRightOrvek.png",
    "imRearRightOrvek.png",
    "imgTireSpinning.png",
    "imgSPTire.png",
    "QRN_Font.png",
    "SP_SwitchGun.png",
    "SD_WindShieldDirty.png",
    "bz_ig_exit.png",
};
const std::vector<std::string> kCountdown = {"sp_countdown.png"};
const std::vector<std::string> kFirstSide = {
    "imgNewTire.png", "SP_Gas.png", "imgWiper-flipped.png", "SP_GasGlowing.png", "SP_TireGreen.png",
};
// The can brought back for the second fill: it shows only once the first fill is done.
const std::vector<std::string> kSecondFill = {"imSPGas.png"};
// The guided stop shows its cards in this order; a wrong airgun mode may bring the loosen or
// tighten card at any time. Each card's successor is preloaded when it shows, so only a few
// are held at once.
const std::vector<std::string> kTutorialCards = {
    "imgTutorial_Start.png",     "imgTutorial_Gas.png",        "imgTutorial_Jack.png",
    "imgTutorial_NewTire.png",   "imgTutorial_Windshield.png", "imgTutorial_DropJack.png",
    "imgTutorial_OtherSide.png", "imgTutorialDone.png",
};
const std::vector<std::string> kTutorialAnyTime = {"imgTutorial_Loosen.png",
                                                   "imgTutorial_Tighten.png"};
const std::vector<std::string> kTutorialFirstSide = {
    "imgTutorial_Start.png",
    "imgTutorial_Gas.png",
    "imgWiper.png",
    "SD_WindShieldCleanGlowing.png",
};
// The second side's pictures, decoded from the first drop on. Some are the first side's shown
// mirrored: those are held as they are (a window's renderer mirrors its device copy).
const std::vector<std::string> kSecondSide = {
    "SP_Tire.png",          "QRN_flippedBg.png",     "SD_WindShieldCleanGlowing.png",
    "imSPGas.png",          "SP_GasGlowing.png",     "SP_TireGreen.png",
    "imgTireSpinning.png",  "imFrontRightOrvek.png", "imgNewTire.png",
    "imgWiper-flipped.png", "imgRearLeftOrvek.png",
};
const std::vector<std::string> kResults = {"singlesummaryresult.png"};

void preload(const std::vector<std::string>& names) {
    engine::TextureCache::instance().preload(names);
}

}  // namespace

void preloadStopPictures(bool tutorial) {
    preload(kBuild);
    preload(tutorial ? kTutorialFirstSide : kCountdown);
    if (tutorial) preload(kTutorialAnyTime);
    preload(kFirstSide);
}

void preloadTutorialCardsAfter(const std::string& card) {
    const auto shown = std::find(kTutorialCards.begin(), kTutorialCards.end(), card);
    if (shown != kTutorialCards.end() && shown + 1 != kTutorialCards.end()) preload({*(shown + 1)});
    preload(kTutorialAnyTime);
}

void preloadSecondFillPictures() {
    preload(kSecondFill);
}

void preloadSecondSidePictures(bool) {
    preload(kSecondSide);
}

void preloadResultsPictures(bool tutorial) {
    if (!tutorial) preload(kResults);
}

}  // namespace pitcrew
