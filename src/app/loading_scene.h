#pragma once

#include "engine/layer.h"
#include "engine/scene.h"

// The screen every game is entered and left through: clears the caches, shows the loading
// picture for 2.5 s, then starts what the shared next-scene code names.
class QRN_Loading : public engine::Layer {
  public:
    static constexpr float kShowSeconds = 2.5f;

    static engine::Scene* scene();
    static QRN_Loading* create();
    bool init() override;
    // Starts the next screen's decodes once the screen before is gone.
    void onEnter() override;
    void initUI();
    void runNextScene();

  private:
    // Starts decoding the pictures of the screen that comes next.
    void preloadNextScene();
    QRN_Loading() = default;
    engine::Size winSize_;
    int framesBeforePreload_ = 0;
};
