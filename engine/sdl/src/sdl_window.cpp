#include "engine/backend/sdl_window.h"

#include <SDL_image.h>

#include <cstdlib>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/log.h"

namespace engine {

namespace {

bool hasDisplayVariable() {
#if defined(__linux__)
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
#else
    return true;
#endif
}

// Keeps a renderer without vsync (software, or a minimised window) from spinning a core.
void waitForFrameEnd(std::uint64_t frameStart, double interval) {
    double spent =
        double(SDL_GetPerformanceCounter() - frameStart) / double(SDL_GetPerformanceFrequency());
    double left = interval - spent;
    if (left > 0.001) SDL_Delay(Uint32(left * 1000));
}

}  // namespace

bool SdlWindow::startVideo() {
    if (!hasDisplayVariable()) return false;
    // Fingers arrive as fingers; letting SDL echo them as mouse events would double them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

std::unique_ptr<SdlWindow> SdlWindow::create(const WindowOptions& options, std::string* error) {
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w->window_ == nullptr) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    w->sdlRenderer_ =
        SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (w->sdlRenderer_ == nullptr) {
        log("window: no accelerated renderer (%s); drawing in software", SDL_GetError());
        w->sdlRenderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (w->sdlRenderer_ == nullptr) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->sdlRenderer_, &info) == 0) log("window: drawing with %s", info.name);
    w->renderer_ = std::make_unique<SdlRenderer>(w->sdlRenderer_);
    w->renderer_->setReleasesUploadedPixels(true);
    return w;
}

SdlWindow::~SdlWindow() {
    if (renderer_ && Director::instance().getRenderer() == renderer_.get()) {
        Director::instance().setRenderer(nullptr);
    }
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::run(const SurfaceStarted& surfaceStarted, const FrameDrawn& frameDrawn) {
    Director& director = Director::instance();
    director.setRenderer(renderer_.get());
    updateSizes();
    surfaceStarted(pixelW_, pixelH_);
    clock_.restart();
    while (!director.isEnded()) {
        std::uint64_t frameStart = SDL_GetPerformanceCounter();
        SDL_Event event;
        while (!director.isEnded() && SDL_PollEvent(&event)) handle(event, surfaceStarted);
        if (director.isEnded()) break;
        director.mainLoop(float(clock_.tick(SDL_GetPerformanceCounter())));
        if (frameDrawn) frameDrawn(*this);
        SDL_RenderPresent(sdlRenderer_);
        waitForFrameEnd(frameStart, director.getAnimationInterval());
    }
    director.setRenderer(nullptr);
}

bool SdlWindow::saveDrawnFrame(const std::string& pngPath) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, pixelW_, pixelH_, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = surface != nullptr &&
              SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                                   surface->pitch) == 0 &&
              IMG_SavePNG(surface, pngPath.c_str()) == 0;
    if (!ok) log("window: cannot save %s: %s", pngPath.c_str(), SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return ok;
}

void SdlWindow::handle(const SDL_Event& event, const SurfaceStarted& surfaceStarted) {
    switch (event.type) {
        case SDL_QUIT:
            Director::instance().end();
            return;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window);
            return;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) toggleFullscreen();
            return;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The device copies are gone; the game brings its textures back as after a lost
            // context on the phone.
            renderer_->invalidateTextures();
            updateSizes();
            surfaceStarted(pixelW_, pixelH_);
            return;
        default:
            if (std::optional<TouchEvent> touch = input_.translate(event)) deliverTouch(*touch);
    }
}

void SdlWindow::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateSizes();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            enterForeground();
            break;
        default:
            break;
    }
}

void SdlWindow::updateSizes() {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
    input_.setSizes(ww, wh, pw, ph);
    if (pw == pixelW_ && ph == pixelH_) return;
    pixelW_ = pw;
    pixelH_ = ph;
    Director::instance().setFrameSize(float(pw), float(ph));
}

void SdlWindow::enterBackground() {
    if (inBackground_) return;
    inBackground_ = true;
    Director::instance().cancelAllTouches();
    input_.forgetAll();
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void SdlWindow::enterForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
    clock_.restart();
}

void SdlWindow::toggleFullscreen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        log("window: cannot switch full screen: %s", SDL_GetError());
    }
    updateSizes();
}

}  // namespace engine
