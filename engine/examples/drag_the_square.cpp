// A minimal game on the engine: a square that follows a finger.
//
//   drag_the_square ASSETS            plays a touch script headless and prints where the
//                                     square went
//   drag_the_square ASSETS --window   opens a window; drag the square with the mouse
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/backend/null_renderer.h"
#include "engine/backend/script_runner.h"
#include "engine/backend/sdl_resources.h"
#include "engine/backend/sdl_window.h"
#include "engine/engine.h"

namespace {

constexpr float kDesignW = 480, kDesignH = 320;

// The one screen: a square in the middle that jumps to where a finger touches and follows it.
class Board : public engine::Layer {
  public:
    static Board* create() { return createAndInit(new Board()); }
    engine::Sprite* square() const { return square_; }

    void onTouchesBegan(const engine::TouchSet& touches) override { follow(touches); }
    void onTouchesMoved(const engine::TouchSet& touches) override { follow(touches); }

  private:
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        square_ = engine::Sprite::create("square.png");
        square_->setPosition(engine::Vec2(kDesignW / 2, kDesignH / 2));
        addChild(square_);
        return true;
    }
    void follow(const engine::TouchSet& touches) {
        square_->setPosition(touches.front()->getLocation());
    }
    engine::Sprite* square_ = nullptr;  // kept by this layer, its parent
};

int playHeadless(Board* board) {
    // The null renderer draws nothing; the view is the design's size, one pixel a unit.
    engine::NullRenderer renderer;
    engine::Director& director = engine::Director::instance();
    director.setRenderer(&renderer);
    director.setFrameSize(kDesignW, kDesignH);

    // Touches in design units, at exactly 1/60 s a frame.
    std::istringstream script("frames 1\ntap 100 80\ndrag 100 80 400 250 30\nframes 10\n");
    engine::ScriptRunner runner;
    const int code = runner.run(script, std::cerr);
    const engine::Vec2 at = board->square()->getPosition();
    std::cout << "the square is at " << at.x << " " << at.y << " after " << director.frameCount()
              << " frames\n";
    director.setRenderer(nullptr);
    return code;
}

int playInWindow() {
    if (!engine::SdlWindow::startVideo()) {
        std::cerr << "no display to open a window on\n";
        return 1;
    }
    std::string error;
    auto window =
        engine::SdlWindow::create({int(kDesignW), int(kDesignH), "Drag the square"}, &error);
    if (!window) {
        std::cerr << "cannot open a window: " << error << "\n";
        return 1;
    }
    // The window sets the renderer and the frame size (in pixels) itself, and runs the frames
    // until it is closed.
    window->run([](int, int) {});
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: drag_the_square ASSETS [--window]\n";
        return 2;
    }
    // 1. What the backend gives the core: the picture decoder and the system fonts.
    engine::installSdlResourceHooks();
    // 2. Where the pictures are.
    engine::FileUtils::instance().setAssetRoot(argv[1]);
    // 3. The size the game is laid out in; the view is fitted to it (show all).
    engine::Director& director = engine::Director::instance();
    director.setDesignResolution(kDesignW, kDesignH);
    // 4. The first scene (it runs from the first frame on).
    engine::Scene* scene = engine::Scene::create();
    Board* board = Board::create();
    scene->addChild(board);
    director.runWithScene(scene);
    // 5. A renderer, the frame size and the loop: the window's, or a headless one.
    const bool window = argc > 2 && std::string(argv[2]) == "--window";
    return window ? playInWindow() : playHeadless(board);
}
