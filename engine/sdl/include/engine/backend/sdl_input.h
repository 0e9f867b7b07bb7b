#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <vector>

#include "engine/director.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
    TouchPhase phase;
    TouchPoint point;  // view pixels of the renderer output, y down
};

// Turns SDL mouse and finger events into touches. The left mouse button is touch 0; each
// finger gets the lowest free id from kFirstFingerId up, so fingers never pose as the mouse.
// The mouse events SDL makes up from fingers are ignored (the finger already counts).
class SdlTouchInput {
  public:
    static constexpr int kMouseId = 0;
    static constexpr int kFirstFingerId = 1;

    // Window size in screen coordinates and renderer output in pixels; they differ on
    // high-density screens.
    void setSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    // The touch an event stands for, if any.
    std::optional<TouchEvent> translate(const SDL_Event& event);
    // Forgets every touch still down (the director has cancelled them).
    void forgetAll();
    // Forgets one finger the system took away; its touch id and last point, so the caller
    // can cancel that touch. Nothing for a finger that is not down.
    std::optional<TouchPoint> forgetFinger(SDL_FingerID finger);
    // The fingers down now, by their SDL id.
    std::vector<SDL_FingerID> fingerIds() const;
    bool anyDown() const { return mouseDown_ || !fingers_.empty(); }

  private:
    TouchPoint fromWindow(int id, float x, float y) const;
    TouchPoint fromNormalised(int id, float x, float y) const;
    int allocateFingerId() const;

    int windowW_ = 1, windowH_ = 1, pixelW_ = 1, pixelH_ = 1;
    bool mouseDown_ = false;
    // Each finger down: its touch and where it was last.
    std::map<SDL_FingerID, TouchPoint> fingers_;
};

// Hands a touch to the director as a set of one.
void deliverTouch(const TouchEvent& event);

// Reads a window's size and its renderer's output into `input`. When the output's pixel size
// is not `*pixelW` x `*pixelH`, updates those and the director's frame size.
void followWindowSize(SDL_Window* window, SDL_Renderer* renderer, SdlTouchInput& input, int* pixelW,
                      int* pixelH);

}  // namespace engine
