#pragma once

#include <string>

#include "engine/geometry.h"
#include "engine/layer.h"

namespace engine {
class Sprite;
}

// Values of QRN_SharedClass::nextScene: what the loading screen starts next.
enum eNextScene {
    kNextSceneNone = 0,
    kNextSceneMainMenu = 1,
    kNextSceneNormalGame = 2,
    kNextSceneTutorial = 3,
    kNextSceneMultiplayerTurn = 8,
};

// The one process-wide object that carries what must survive a scene change: the next
// scene, the game flags, the sound switch, the best-time table and the last multiplayer
// time. It is a layer only by descent; it is never added to a scene.
class QRN_SharedClass : public engine::Layer {
public:
    static constexpr int kBestTimeSlots = 7;
    static constexpr float kEmptySlot = 1000000.0f;

    static QRN_SharedClass* sharedInstance();
    bool init() override;

    // Best-time table persistence (settings-store keys "bHasSavedRecords", "bestTime0".."6").
    void loadValuesFromSaveFile();
    void saveValuesFromSaveFile();
    void addNewTimeToRecord(float t);
    // Writes the time text of `t` ("%d:%02d.%03d" from one minute on, "  %02d.%03d" below)
    // into `buffer` of `size` bytes; never writes past it.
    static void convertToTime(char* buffer, std::size_t size, float t);
    static std::string convertToTime(float t);
    static std::string convertInt(int n);

    // Hit-test helpers.
    bool isDistanceBetweenPoint(const engine::Vec2& a, const engine::Vec2& b, float d) const;
    engine::Rect getRect(const engine::Sprite* sprite) const;

    int nextScene = kNextSceneNone;
    bool isTutorial = false;
    bool isMultiplayer = false;
    bool isSoundOn = true;
    bool hasSavedRecords = false;
    float bestTimes[kBestTimeSlots];
    std::string lastMultiplayerTimeText = "0";

    // Back to launch values (tests).
    void resetForTests();

private:
    QRN_SharedClass() = default;
};
