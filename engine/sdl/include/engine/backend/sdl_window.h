#pragma once

#include <SDL.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/sdl_input.h"
#include "engine/backend/sdl_renderer.h"
#include "engine/frame_clock.h"

namespace engine {

class FramePacer;

// How one turn of the window's loop went, for a host that keeps frame statistics. Seconds
// since the loop started.
struct FrameTiming {
    double start = 0;      // the turn began (events, then the frame)
    double presented = 0;  // the present call returned (0 when nothing was presented)
    double present = 0;    // how long the present call took
    double busy = 0;       // events, the frame and presenting: the loop's own work
    bool drawn = false;    // something changed and was drawn and presented
};

// What the game asks of its window; every field is the game's to give.
struct WindowOptions {
    int width = 0, height = 0;  // screen coordinates; both above zero
    std::string title;
};

// The desktop window: a resizable SDL window with a renderer (accelerated, else software)
// that runs the director until it ends. F11 toggles full screen; losing focus or being
// minimised sends the application to the background, coming back brings it to the front.
// A frame that shows what the screen already shows is neither drawn nor presented, and the
// loop then sleeps until the next frame or the next event, so a still screen (or a game in the
// background) costs next to nothing. Frames are paced by the display's vsync when presenting
// really waits for it, else by the clock.
class SdlWindow {
  public:
    // True when there is a display to open a window on and SDL's video starts on it.
    static bool startVideo();
    // Null, with the reason in `error`, when the window or its renderer cannot be made.
    static std::unique_ptr<SdlWindow> create(const WindowOptions& options, std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Called with the output size in pixels once before the first frame and again whenever
    // the device lost its textures.
    using SurfaceStarted = std::function<void(int pixelWidth, int pixelHeight)>;
    // Called after each frame is drawn, before it is shown.
    using FrameDrawn = std::function<void(SdlWindow& window)>;
    // Runs frames until the director ends (closing the window ends it).
    void run(const SurfaceStarted& surfaceStarted, const FrameDrawn& frameDrawn = nullptr);
    // Writes the frame drawn but not yet shown as a PNG (what the window is about to show,
    // bars included). False, with a log line, when it cannot.
    bool saveDrawnFrame(const std::string& pngPath);

    SdlRenderer& renderer() { return *renderer_; }
    void setTitle(const std::string& title);
    // Called after every turn of the loop (on the game thread; keep it cheap).
    void setFrameObserver(std::function<void(const FrameTiming&)> observer) {
        observer_ = std::move(observer);
    }

  private:
    SdlWindow() = default;
    void handle(const SDL_Event& event, const SurfaceStarted& surfaceStarted);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void updateSizes();
    void enterBackground();
    void enterForeground();
    void toggleFullscreen();
    // Completes the drawing of the frame before it waits for its deadline.
    void finishDrawing();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    SdlTouchInput input_;
    // Counts the steady clock's nanoseconds: the game is stepped to each frame's due moment.
    FrameClock clock_{1000000000};
    int pixelW_ = 0, pixelH_ = 0;
    bool inBackground_ = false;
    bool vsyncClaimed_ = false;
    void (*glFinish_)() = nullptr;  // an OpenGL renderer's glFinish
    std::function<void(const FrameTiming&)> observer_;
};

}  // namespace engine
