#include "engine/backend/sdl_window.h"

#include <SDL_image.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/application.h"
#include "engine/backend/frame_pacer.h"
#include "engine/director.h"
#include "engine/log.h"
#include "gl_library_preload.h"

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

// The window's clock for its pacer: the steady clock, and SDL's queue for events.
class WindowPacerTime : public SteadyPacerTime {
  public:
    bool waitForEvent(Clock::time_point deadline) override {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now());
        if (left.count() <= 0) return false;
        return SDL_WaitEventTimeout(nullptr, int(left.count())) == 1;
    }
};

// While in the background nothing is shown: the loop looks for events and the game's queued
// work this often.
constexpr auto kBackgroundBeat = std::chrono::milliseconds(100);

// Whether presenting on this renderer really waits for the display's refresh. Asked for
// vsync, SDL reports it even when the driver cannot give it and then sleeps inside the present
// instead (to the millisecond), so an OpenGL renderer's swap interval is asked as well, and
// the software renderer never has it.
bool hasRealVsync(SDL_Renderer* renderer, std::string* how) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    *how = info.name;
    if (!(info.flags & SDL_RENDERER_PRESENTVSYNC)) return false;
    const std::string name = info.name;
    if (name == "software") return false;
    if (name.rfind("opengl", 0) == 0) {
        const int interval = SDL_GL_GetSwapInterval();
        *how += " (swap interval " + std::to_string(interval) + ")";
        return interval != 0;
    }
    return true;
}

// The OpenGL libraries loading while the display opens; done by the time the renderer wants
// them.
std::unique_ptr<GlLibraryPreload>& glLibraryPreload() {
    static std::unique_ptr<GlLibraryPreload> preload;
    return preload;
}

bool wantsOpenGl() {
    const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return forced == nullptr || *forced == '\0' || SDL_strcasecmp(forced, "opengl") == 0;
}

}  // namespace

bool SdlWindow::startVideo() {
    if (!hasDisplayVariable()) return false;
    // Fingers arrive as fingers; letting SDL echo them as mouse events would double them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL loads its D-Bus library as any subsystem starts; with that done first, the OpenGL
    // libraries can load beside the display's opening without waiting for the loader.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return false;
    if (wantsOpenGl()) glLibraryPreload() = std::make_unique<GlLibraryPreload>();
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // The video holds the events up from here.
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    return started;
}

void SdlWindow::setTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

std::unique_ptr<SdlWindow> SdlWindow::create(const WindowOptions& options, std::string* error) {
    if (options.width <= 0 || options.height <= 0) {
        if (error) *error = "a window needs a width and a height above zero";
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w->window_ == nullptr) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    glLibraryPreload().reset();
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
    std::string how;
    w->vsyncClaimed_ = hasRealVsync(w->sdlRenderer_, &how);
    // Our own pacing replaces SDL's stand-in sleep, which would fight it.
    if (!w->vsyncClaimed_) SDL_RenderSetVSync(w->sdlRenderer_, 0);
    log("window: drawing with %s; %s", how.c_str(),
        w->vsyncClaimed_ ? "frames follow the display's vsync"
                         : "no vsync, frames are paced by the clock");
    if (how.rfind("opengl", 0) == 0)
        w->glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    w->renderer_ = std::make_unique<SdlRenderer>(w->sdlRenderer_);
    w->renderer_->setReleasesUploadedPixels(true);
    w->renderer_->setSkipUnchangedFrames(true);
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
    using Clock = std::chrono::steady_clock;
    Director& director = Director::instance();
    director.setRenderer(renderer_.get());
    updateSizes();
    surfaceStarted(pixelW_, pixelH_);
    clock_.restart();
    WindowPacerTime time;
    FramePacer pacer(director.getAnimationInterval(), vsyncClaimed_, time);
    const Clock::time_point began = Clock::now();
    const auto since = [began](Clock::time_point t) {
        return std::chrono::duration<double>(t - began).count();
    };
    while (!director.isEnded()) {
        const Clock::time_point start = Clock::now();
        SDL_Event event;
        while (!director.isEnded() && SDL_PollEvent(&event)) handle(event, surfaceStarted);
        if (director.isEnded()) break;
        // The game runs the whole steps due by the moment this frame is to reach the screen;
        // the touches just handled act before the first of them.
        const Clock::time_point due = pacer.frameDue();
        const auto dueNs =
            std::chrono::duration_cast<std::chrono::nanoseconds>(due.time_since_epoch());
        director.runFrame(clock_.tick(std::uint64_t(dueNs.count())));
        if (frameDrawn) frameDrawn(*this);
        FrameTiming timing;
        timing.start = since(start);
        timing.drawn = renderer_->lastFrameDrawn();
        Clock::time_point workDone = Clock::now();
        if (timing.drawn) {
            if (!pacer.pacedByVsync()) finishDrawing();
            workDone = Clock::now();
            pacer.waitToPresent();
            const Clock::time_point presenting = Clock::now();
            SDL_RenderPresent(sdlRenderer_);
            const Clock::time_point returned = Clock::now();
            timing.presented = since(returned);
            timing.present = std::chrono::duration<double>(returned - presenting).count();
            pacer.presented(returned);
            if (pacer.vsyncJustDropped())
                log("window: presenting does not wait for the display; frames are paced by the "
                    "clock");
        }
        // The loop's own work: everything but the wait for the deadline.
        timing.busy = since(workDone) - timing.start + timing.present;
        if (observer_) observer_(timing);
        pacer.setInterval(director.getAnimationInterval());
        if (inBackground_) {
            time.waitForEvent(Clock::now() + kBackgroundBeat);
            continue;
        }
        if (!timing.drawn) pacer.waitWithoutPresenting();
    }
    director.setRenderer(nullptr);
}

void SdlWindow::finishDrawing() {
    // Without a display to wait for, the present should be shown on its deadline, so the
    // drawing is done before the wait, not inside the present: SDL queues the frame's draws
    // and runs them when it presents (on the software renderer that is every blit), and a
    // software OpenGL (Mesa's llvmpipe) rasterises the whole frame only when it is flushed.
    // Left in the present, that work would put several milliseconds of varying length between
    // the deadline and the picture; here the present keeps only the copy to the screen.
    SDL_RenderFlush(sdlRenderer_);
    if (glFinish_) glFinish_();
}

bool SdlWindow::saveDrawnFrame(const std::string& pngPath) {
    // An unchanged frame was not drawn: what the back buffer holds now is nobody's.
    if (!renderer_->lastFrameDrawn()) {
        renderer_->redrawNextFrame();
        Director::instance().drawScene(*renderer_);
    }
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
            renderer_->redrawNextFrame();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            renderer_->redrawNextFrame();
            break;
        // (On X11 SDL reports an unmapped window as minimised too.)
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
    followWindowSize(window_, sdlRenderer_, input_, &pixelW_, &pixelH_);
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
