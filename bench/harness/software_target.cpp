/*
 * Pairs a memory surface with the SDL renderer that draws into it; if either cannot be made, the
 * renderer stays null and ok() is false.
 */
#include "harness/software_target.h"

#include <cstdio>

namespace bench {

SoftwareTarget::SoftwareTarget(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) std::fprintf(stderr, "bench: no software renderer: %s\n", SDL_GetError());
}

SoftwareTarget::~SoftwareTarget() {
    // The renderer goes first because it draws into the surface.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

}  // namespace bench
