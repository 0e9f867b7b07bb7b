#pragma once

#include <SDL.h>

#include <vector>

#include "baseline/plain_frame.h"

namespace baseline {

// The floor for drawing a recorded frame with SDL: the textures are uploaded once up front,
// and a frame is a clear and one SDL_RenderGeometry call per batch.
class PlainSdlDrawer {
  public:
    PlainSdlDrawer(SDL_Renderer* renderer, const std::vector<PlainTexture>& textures);
    ~PlainSdlDrawer();
    PlainSdlDrawer(const PlainSdlDrawer&) = delete;
    PlainSdlDrawer& operator=(const PlainSdlDrawer&) = delete;

    bool ok() const { return ok_; }
    void draw(const PlainFrame& frame);

  private:
    SDL_Renderer* renderer_;
    std::vector<SDL_Texture*> textures_;
    bool ok_ = true;
};

}  // namespace baseline
