#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/backend/sdl_input.h"
#include "engine/backend/sdl_renderer.h"
#include "engine/frame_clock.h"

namespace engine {

// Counts of the touches handed to the director, for a page's test hook.
struct TouchCounts {
    long began = 0, ended = 0, cancelled = 0;
    int active = 0;
};

// Turns of the browser's frame loop, and how many of them drew (a frame that shows what the
// canvas already shows is skipped).
struct FrameCounts {
    long turns = 0, drawn = 0;
};

// How finely the content is drawn: a design size and the pixels per design unit at which its
// pictures are shown 1:1 (1 for pictures made at the design size).
struct ContentDensity {
    float designWidth = 0, designHeight = 0;
    float pixelsPerUnit = 1;
};

// The game in a browser page: SDL's canvas window with its WebGL renderer, run one frame per
// animation frame of the browser. The canvas' backing store follows the page's size and the
// device's pixel ratio, up to the content's density when one is given. The page tells it when
// it goes out of sight (hidden, or a phone held upright) and when the browser takes a finger
// away.
class WebWindow {
  public:
    // Null, with the reason in `error`, when the canvas or its renderer cannot be made.
    static std::unique_ptr<WebWindow> create(const std::string& title, std::string* error,
                                             std::optional<ContentDensity> density = {});
    ~WebWindow();
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    using SurfaceStarted = std::function<void(int pixelWidth, int pixelHeight)>;
    // Called after every turn of the frame loop, drawn or not (the host's chance to tell the
    // page things).
    using FrameDrawn = std::function<void()>;
    // Called once, when the director ends (the browser's loop has stopped).
    using Ended = std::function<void()>;
    // Starts the browser's frame loop and returns at once: frames run from the page's event
    // loop while this object lives.
    void start(SurfaceStarted surfaceStarted, FrameDrawn frameDrawn, Ended ended);

    // The page went out of sight (true) or came back (false): the application's background
    // and foreground, every touch cancelled; time away is not played.
    void setBackground(bool away);
    // The browser took this finger (its touch identifier) away, or it left the canvas.
    void cancelFinger(long fingerId);
    const TouchCounts& touchCounts() const { return counts_; }
    const FrameCounts& frameCounts() const { return frames_; }

  private:
    WebWindow() = default;
    static void frameThunk(void* self);
    void frame();
    void handle(const SDL_Event& event);
    void deliver(const TouchEvent& touch);
    void updateSizes();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    SdlTouchInput input_;
    FrameClock clock_{1000};
    SurfaceStarted surfaceStarted_;
    FrameDrawn frameDrawn_;
    Ended ended_;
    TouchCounts counts_;
    FrameCounts frames_;
    int pixelW_ = 0, pixelH_ = 0;
    bool away_ = false;
};

}  // namespace engine
