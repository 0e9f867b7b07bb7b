#pragma once

#include <cstddef>
#include <string>

#include "engine/geometry.h"
#include "engine/layer.h"

namespace engine {
class Sprite;
}

// Values of QRN_SharedClass::nextScene: what the loading screen starts next.
enum eNextScene : int {
    kNextSceneNone = 0,
    kNextSceneMainMenu = 1,
    kNextSceneNormalGame = 2,
    kNextSceneTutorial = 3,
    kNextSceneMultiplayerTurn = 8,
    // The practice drills, offered on the records screen.
    kNextSceneDrillJack = 11,
    kNextSceneDrillGas = 12,
    kNextSceneDrillTire = 13,
    // The records screen, where the drills are chosen.
    kNextSceneRecords = 14,
};

// The one process-wide object that carries what must survive a scene change: the next
// scene, the game flags, the sound switch, the best-time table and the last multiplayer
// time. It is a layer only by descent; it is never added to a scene.
class QRN_SharedClass : public engine::Layer {
  public:
    static constexpr int kBestTimeSlots = 7;
    static constexpr float kEmptySlot = 1000000.0f;
    // Room convertToTime needs for any time (longest text "16666:40.000" plus the end).
    static constexpr std::size_t kTimeTextSize = 16;

    // Created on first use and never destroyed.
    static QRN_SharedClass* sharedInstance();
    bool init() override;

    // Best-time table persistence (settings-store keys "bHasSavedRecords", "bestTime0".."6").
    void loadValuesFromSaveFile();
    void saveValuesFromSaveFile();
    // Inserts `t` before the first slot that is not better, then saves the whole table.
    void addNewTimeToRecord(float t);
    // The table as the settings store holds it now, quietly (nothing when none was saved).
    void takeStoredBestTimes();
    // Writes the time text of `t` ("%d:%02d.%03d" from one minute on, "  %02d.%03d" below)
    // into `buffer` of `size` bytes; never writes past it.
    static void convertToTime(char* buffer, std::size_t size, float t);
    static std::string convertToTime(float t);
    // Decimal digits of a non-negative `n`; empty for a negative one.
    static std::string convertInt(int n);

    // Hit-test helpers.
    // True when a and b are strictly closer than d (squared distances, no root).
    bool isDistanceBetweenPoint(const engine::Vec2& a, const engine::Vec2& b, float d) const;
    // The sprite's scaled content rectangle centred on its position; the anchor is ignored.
    engine::Rect getRect(const engine::Sprite* sprite) const;

    eNextScene nextScene = kNextSceneNone;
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
    void setStartValues();
};
