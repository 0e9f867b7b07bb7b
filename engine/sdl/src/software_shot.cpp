#include "engine/backend/software_shot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/backend/sdl_renderer.h"
#include "engine/director.h"
#include "engine/log.h"

namespace engine {

bool saveSceneShot(const std::string& pngPath, int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        log("shot %s: cannot make a %dx%d picture: %s", pngPath.c_str(), width, height,
            SDL_GetError());
        return false;
    }
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface);
    if (software == nullptr) {
        log("shot %s: no software renderer: %s", pngPath.c_str(), SDL_GetError());
        SDL_FreeSurface(surface);
        return false;
    }
    {
        SdlRenderer renderer(software);
        Director::instance().drawScene(renderer);
    }
    SDL_RenderFlush(software);
    bool ok = IMG_SavePNG(surface, pngPath.c_str()) == 0;
    if (!ok) log("shot %s: cannot write it: %s", pngPath.c_str(), IMG_GetError());
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
