#pragma once

#include <string>

#include "engine/application.h"
#include "layout/vq_layout_item.h"

// The application object the engine calls at launch, background and foreground.
class GameApplication : public engine::Application {
  public:
    static constexpr float kDesignWidth = 960;
    static constexpr float kDesignHeight = 640;
    static constexpr double kFrameInterval = 1.0 / 60;

    // Fixes the 960 x 640 show-all design space and 60 frames a second, runs the splash.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // An autoreleased layout item: image `name` with its top-left corner at (x, y) in layout
    // points (480 x 320, y down).
    static VQEngine::VQLayoutItem* getItem(const std::string& name, float x, float y);
};
