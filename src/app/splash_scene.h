#pragma once

#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/sprite.h"

// The first scene: starts analytics, loads the best times, preloads the game's sounds,
// starts the menu music, shows the studio logo and a second picture, then the main menu.
class SplashScene : public engine::Layer {
  public:
    static constexpr float kLogoSeconds = 1.0f;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kSecondPictureSeconds = 2.5f;

    // The pictures its first frame shows.
    static std::vector<std::string> firstFramePictures();
    static engine::Scene* scene();
    static SplashScene* create();
    bool init() override;
    void initUI();
    // Swaps the logo for the second picture and fades it in.
    void changeTexture();
    void doChangeToMainMenu();

  private:
    SplashScene() = default;
    engine::RefPtr<engine::Sprite> logo_;
};
