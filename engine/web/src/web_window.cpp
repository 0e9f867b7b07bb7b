#include "engine/backend/web_window.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/log.h"

namespace engine {

namespace {

constexpr std::uint64_t kMicrosecondsPerSecond = 1000000;

std::uint64_t nowMicroseconds() {
    return std::uint64_t(emscripten_get_now() * 1000.0);
}

}  // namespace

std::unique_ptr<WebWindow> WebWindow::create(const std::string& title, std::string* error,
                                             std::optional<ContentDensity> density) {
    // Read by the pixel ratio SDL asks for, at creation and on every resize of the page.
    if (density && density->designWidth > 0 && density->designHeight > 0 &&
        density->pixelsPerUnit > 0) {
        EM_ASM(
            {
                var density = {};
                density.width = $0;
                density.height = $1;
                density.pixelsPerUnit = $2;
                Module.engineContentDensity = density;
            },
            density->designWidth, density->designHeight, density->pixelsPerUnit);
    }
    // Fingers arrive as fingers; SDL's mouse echo of them (and the browser's own) is ignored
    // by the touch input, and SDL must not make touches from the mouse either.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Keyboard events stay with the page unless the canvas has focus.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<WebWindow> w(new WebWindow());
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    // A canvas with no box yet starts at the content's design size, else at a browser's own
    // default canvas size; SDL follows the box once the page lays it out.
    if (cssW <= 0 || cssH <= 0) {
        const bool designed = density && density->designWidth > 0 && density->designHeight > 0;
        cssW = designed ? density->designWidth : 300;
        cssH = designed ? density->designHeight : 150;
    }
    // Resizable with an outside size: SDL follows the canvas' CSS box, and high-density
    // screens get a backing store of CSS size times the pixel ratio (capped, above).
    w->window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, int(cssW),
                         int(cssH), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w->window_ == nullptr) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    w->sdlRenderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
    if (w->sdlRenderer_ == nullptr) {
        if (error) *error = std::string("no WebGL renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->sdlRenderer_, &info) == 0) log("web: drawing with %s", info.name);
    w->renderer_ = std::make_unique<SdlRenderer>(w->sdlRenderer_);
    // As in a desktop window: each picture held once, on the device, and a frame that shows
    // what the canvas already shows is not drawn again (a canvas keeps its picture until it
    // is drawn into), so a still screen costs a phone next to nothing.
    w->renderer_->setReleasesUploadedPixels(true);
    w->renderer_->setSkipUnchangedFrames(true);
    return w;
}

WebWindow::~WebWindow() {
    emscripten_cancel_main_loop();
    if (renderer_ && Director::instance().getRenderer() == renderer_.get()) {
        Director::instance().setRenderer(nullptr);
    }
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void WebWindow::start(SurfaceStarted surfaceStarted, FrameDrawn frameDrawn, Ended ended) {
    surfaceStarted_ = std::move(surfaceStarted);
    frameDrawn_ = std::move(frameDrawn);
    ended_ = std::move(ended);
    Director::instance().setRenderer(renderer_.get());
    updateSizes();
    surfaceStarted_(pixelW_, pixelH_);
    clock_ = FrameClock(kMicrosecondsPerSecond);
    // 0 frames a second: the browser's animation frames pace it; 0: start() returns.
    emscripten_set_main_loop_arg(&WebWindow::frameThunk, this, 0, 0);
}

void WebWindow::frameThunk(void* self) {
    static_cast<WebWindow*>(self)->frame();
}

void WebWindow::frame() {
    Director& director = Director::instance();
    SDL_Event event;
    while (!director.isEnded() && SDL_PollEvent(&event)) handle(event);
    if (!director.isEnded()) {
        // The browser's frames come at the display's rate; the game still moves in whole steps.
        director.runFrame(clock_.tick(nowMicroseconds()));
        ++frames_.turns;
        if (renderer_->lastFrameDrawn()) {
            SDL_RenderPresent(sdlRenderer_);
            ++frames_.drawn;
        }
        if (frameDrawn_) frameDrawn_();
    }
    if (director.isEnded()) {
        emscripten_cancel_main_loop();
        director.setRenderer(nullptr);
        if (ended_) ended_();
    }
}

void WebWindow::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESIZED) {
                updateSizes();
            }
            return;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // A lost WebGL context: the device copies are gone, the game's state is not.
            renderer_->invalidateTextures();
            renderer_->redrawNextFrame();
            updateSizes();
            surfaceStarted_(pixelW_, pixelH_);
            return;
        default:
            if (away_) return;
            if (std::optional<TouchEvent> touch = input_.translate(event)) deliver(*touch);
    }
}

void WebWindow::deliver(const TouchEvent& touch) {
    switch (touch.phase) {
        case TouchPhase::Began:
            ++counts_.began;
            ++counts_.active;
            break;
        case TouchPhase::Ended:
            ++counts_.ended;
            --counts_.active;
            break;
        case TouchPhase::Cancelled:
            ++counts_.cancelled;
            --counts_.active;
            break;
        case TouchPhase::Moved:
            break;
    }
    deliverTouch(touch);
}

void WebWindow::updateSizes() {
    followWindowSize(window_, sdlRenderer_, input_, &pixelW_, &pixelH_);
}

void WebWindow::setBackground(bool away) {
    if (away == away_) return;
    away_ = away;
    Application* app = Application::getInstance();
    if (away) {
        for (SDL_FingerID id : input_.fingerIds()) cancelFinger(long(id));
        Director::instance().cancelAllTouches();
        input_.forgetAll();
        counts_.active = 0;
        if (app) app->applicationDidEnterBackground();
    } else {
        if (app) app->applicationWillEnterForeground();
        renderer_->redrawNextFrame();
        clock_.restart();
    }
}

void WebWindow::cancelFinger(long fingerId) {
    if (std::optional<TouchPoint> last = input_.forgetFinger(SDL_FingerID(fingerId))) {
        deliver(TouchEvent{TouchPhase::Cancelled, *last});
    }
}

}  // namespace engine
