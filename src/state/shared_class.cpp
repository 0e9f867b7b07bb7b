#include "state/shared_class.h"

#include "engine/settings.h"

QRN_SharedClass* QRN_SharedClass::sharedInstance() {
    // Lives as long as the process: every screen reaches the same object.
    static QRN_SharedClass* instance = [] {
        auto* shared = new QRN_SharedClass();
        shared->init();
        return shared;
    }();
    return instance;
}

bool QRN_SharedClass::init() {
    if (!Layer::init()) return false;
    setStartValues();
    // Another copy of the game stored times meanwhile: the table a save wrote (every copy's
    // times) becomes this copy's table.
    engine::Settings::instance().setStoredChangeListener([this] { takeStoredBestTimes(); });
    return true;
}

void QRN_SharedClass::resetForTests() {
    setStartValues();
}

void QRN_SharedClass::setStartValues() {
    nextScene = kNextSceneNone;
    isTutorial = false;
    isMultiplayer = false;
    isSoundOn = true;
    hasSavedRecords = false;
    for (float& slot : bestTimes) slot = kEmptySlot;
    lastMultiplayerTimeText = "0";
}
