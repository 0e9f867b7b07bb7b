#include "game/stop_pictures.h"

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
    "imgRearLeftOrvek.png",
    "imgSPTire.png",
    "QRN_Font.png",
    "SP_SwitchGun.png",
    "SD_WindShieldDirty.png",
    "bz_ig_exit.png",
};
const std::vector<std::string> kCountdown = {"sp_countdown.png"};
const std::vector<std::string> kFirstSide = {
    "imgNewTire.png",    "SP_Gas.png",  "imgWiper-flipped.png",
    "SP_GasGlowing.png", "imSPGas.png", "SP_TireGreen.png",
};
const std::vector<std::string> kTutorialFirstSide = {
    "imgTutorial_Start.png",         "imgTutorial_Gas.png",
    "imgTutorial_Loosen.png",        "imgTutorial_Tighten.png",
    "imgTutorial_Jack.png",          "imgTutorial_NewTire.png",
    "imgTutorial_DropJack.png",      "imgTutorial_OtherSide.png",
    "imgTutorial_Windshield.png",    "imgWiper.png",
    "SD_WindShieldCleanGlowing.png",
};
// The second side shows some of the first side's pictures mirrored: a window's renderer may
// have let their memory copies go, and reads them back for the mirrored copies.
const std::vector<std::string> kSecondSide = {
    "SP_Tire.png",          "QRN_flippedBg.png",     "SD_WindShieldCleanGlowing.png",
    "imSPGas.png",          "SP_GasGlowing.png",     "SP_TireGreen.png",
    "imgTireSpinning.png",  "imFrontRightOrvek.png", "imgNewTire.png",
    "imgWiper-flipped.png",
};
const std::vector<std::string> kResults = {"singlesummaryresult.png"};
const std::vector<std::string> kTutorialEnd = {"imgTutorialDone.png"};

void preload(const std::vector<std::string>& names) {
    engine::TextureCache::instance().preload(names);
}

}  // namespace

void preloadStopPictures(bool tutorial) {
    preload(kBuild);
    preload(tutorial ? kTutorialFirstSide : kCountdown);
    preload(kFirstSide);
}

void preloadSecondSidePictures(bool) {
    preload(kSecondSide);
}

void preloadResultsPictures(bool tutorial) {
    preload(tutorial ? kTutorialEnd : kResults);
}

}  // namespace pitcrew
