/*
 * Turns SDL mouse and finger events into engine touches measured in output pixels, and passes
 * touches and frame size changes on to the Director. translate scales by the sizes that setSizes
 * last stored, so followWindowSize has to run after a resize before new positions come out right.
 * A mouse-held flag and a map of the fingers that are down tie each Moved or Ended to an earlier
 * Began. translate itself makes no Cancelled; forgetFinger and forgetAll drop contacts without
 * producing an event.
 */
#include "engine/backend/sdl_input.h"

#include <algorithm>

namespace engine {

// Window sizes of zero or less become 1, since fromWindow divides by them. A missing pixel size
// falls back to the window's, which gives a scale of 1.
void SdlTouchInput::setSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    windowW_ = windowWidth > 0 ? windowWidth : 1;
    windowH_ = windowHeight > 0 ? windowHeight : 1;
    pixelW_ = pixelWidth > 0 ? pixelWidth : windowW_;
    pixelH_ = pixelHeight > 0 ? pixelHeight : windowH_;
}

// With a window 800 wide and an output of 1600 pixels, x = 100 becomes 200.
TouchPoint SdlTouchInput::fromWindow(int id, float x, float y) const {
    return TouchPoint{id, x * float(pixelW_) / float(windowW_),
                      y * float(pixelH_) / float(windowH_)};
}

// SDL gives finger positions as fractions of the window, so 0.5 on an output 1600 wide becomes
// 800.
TouchPoint SdlTouchInput::fromNormalised(int id, float x, float y) const {
    return TouchPoint{id, x * float(pixelW_), y * float(pixelH_)};
}

// Gives the lowest id no finger holds: with the first and third ids in use, a new finger gets the
// second. An id is free again once its finger leaves the map.
int SdlTouchInput::allocateFingerId() const {
    int id = kFirstFingerId;
    auto taken = [&](int candidate) {
        return std::any_of(fingers_.begin(), fingers_.end(),
                           [&](const auto& f) { return f.second.id == candidate; });
    };
    while (taken(id)) ++id;
    return id;
}

std::optional<TouchEvent> SdlTouchInput::translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events; the finger cases handle those, so taking
            // them here would deliver each touch twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                mouseDown_) {
                return std::nullopt;
            }
            mouseDown_ = true;
            return TouchEvent{TouchPhase::Began, fromWindow(kMouseId, e.button.x, e.button.y)};
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return std::nullopt;
            return TouchEvent{TouchPhase::Moved, fromWindow(kMouseId, e.motion.x, e.motion.y)};
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                !mouseDown_) {
                return std::nullopt;
            }
            mouseDown_ = false;
            return TouchEvent{TouchPhase::Ended, fromWindow(kMouseId, e.button.x, e.button.y)};
        case SDL_FINGERDOWN: {
            if (fingers_.count(e.tfinger.fingerId)) return std::nullopt;
            TouchPoint p = fromNormalised(allocateFingerId(), e.tfinger.x, e.tfinger.y);
            fingers_[e.tfinger.fingerId] = p;
            return TouchEvent{TouchPhase::Began, p};
        }
        case SDL_FINGERMOTION: {
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) return std::nullopt;
            // The id from the Began is kept, and the stored point stays current for forgetFinger
            // to return.
            it->second = fromNormalised(it->second.id, e.tfinger.x, e.tfinger.y);
            return TouchEvent{TouchPhase::Moved, it->second};
        }
        case SDL_FINGERUP: {
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) return std::nullopt;
            // Read before the erase, which invalidates the iterator.
            int id = it->second.id;
            fingers_.erase(it);
            return TouchEvent{TouchPhase::Ended, fromNormalised(id, e.tfinger.x, e.tfinger.y)};
        }
        default:
            return std::nullopt;
    }
}

void SdlTouchInput::forgetAll() {
    mouseDown_ = false;
    fingers_.clear();
}

std::optional<TouchPoint> SdlTouchInput::forgetFinger(SDL_FingerID finger) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return std::nullopt;
    TouchPoint last = it->second;
    fingers_.erase(it);
    return last;
}

std::vector<SDL_FingerID> SdlTouchInput::fingerIds() const {
    std::vector<SDL_FingerID> ids;
    for (const auto& f : fingers_) ids.push_back(f.first);
    return ids;
}

void deliverTouch(const TouchEvent& event) {
    Director& director = Director::instance();
    const std::vector<TouchPoint> points{event.point};
    switch (event.phase) {
        case TouchPhase::Began:
            director.touchesBegan(points);
            break;
        case TouchPhase::Moved:
            director.touchesMoved(points);
            break;
        case TouchPhase::Ended:
            director.touchesEnded(points);
            break;
        case TouchPhase::Cancelled:
            director.touchesCancelled(points);
            break;
    }
}

void followWindowSize(SDL_Window* window, SDL_Renderer* renderer, SdlTouchInput& input, int* pixelW,
                      int* pixelH) {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    // Comes before the early return, so a window size that changes alone still reaches the touch
    // scaling.
    input.setSizes(ww, wh, pw, ph);
    if (pw == *pixelW && ph == *pixelH) return;
    *pixelW = pw;
    *pixelH = ph;
    Director::instance().setFrameSize(float(pw), float(ph));
}

}  // namespace engine
