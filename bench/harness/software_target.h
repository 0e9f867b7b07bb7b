#pragma once

#include <SDL.h>

namespace bench {

// A 960x640 RGBA picture with SDL's software renderer drawing into it: what the headless
// shot uses, and the one SDL renderer every machine has without a display.
class SoftwareTarget {
  public:
    explicit SoftwareTarget(int width = 960, int height = 640);
    ~SoftwareTarget();
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Surface* surface() const { return surface_; }
    Uint32 format() const { return surface_ ? surface_->format->format : 0; }
    // Finishes the frame's drawing, as presenting would.
    void finishFrame() { SDL_RenderFlush(renderer_); }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace bench
