#include "engine/director.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "engine/touch.h"

namespace engine {

namespace {

// What reset() restores; the header's defaults.
constexpr double kDefaultInterval = 1.0 / 60;

// At the end of every frame the settings take in what their writer thread finished and
// start writing what changed; on pause and on exit the game waits for the write, since the
// process may not come back.
void saveSettings() {
    Settings::instance().save();
}

void flushSettingsIfDirty() {
    Settings& settings = Settings::instance();
    if (settings.isDirty()) settings.flush();
}

// The process may end right after: a write that fails once is tried again.
void flushSettingsBeforeExit() {
    Settings& settings = Settings::instance();
    if (settings.isDirty()) settings.flushBeforeExit();
}

// Takes the scene out of play: it leaves, its actions and schedules stop, and it is
// released at the end of the frame, after any walk that still holds it.
void retire(RefPtr<Scene> scene) {
    if (!scene) return;
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
    scene->retain();
    scene->autorelease();
}

}  // namespace

Director& Director::instance() {
    // Never destroyed: nodes freed during static destruction still reach the scheduler.
    static Director* director = new Director;
    return *director;
}

// --- view and geometry ------------------------------------------------------------------

void Director::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
    hasView_ = true;
}

void Director::setDesignResolution(float width, float height) {
    designSize_ = Size(width, height);
}

Size Director::getWinSize() const {
    return designSize_.width > 0 && designSize_.height > 0 ? designSize_ : frameSize_;
}

Viewport Director::getViewport() const {
    Viewport v;
    v.viewSize = frameSize_;
    v.designSize = getWinSize();
    if (v.designSize.width > 0 && v.designSize.height > 0)
        v.scale = std::min(frameSize_.width / v.designSize.width,
                           frameSize_.height / v.designSize.height);
    // Show all: the whole design area, scaled uniformly and centred; bars on the rest.
    const float w = v.designSize.width * v.scale, h = v.designSize.height * v.scale;
    v.designArea = Rect((frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h);
    return v;
}

Vec2 Director::convertToGL(const Vec2& viewPoint) const {
    const Viewport v = getViewport();
    if (v.scale <= 0) {
        // Without a frame size every touch would land at the origin, and nothing else would
        // say why.
        if (!toldNoView_)
            log("director: a touch (or view point) arrived with no frame size set; it lands at "
                "(0, 0) until the host calls Director::setFrameSize with the view's pixels");
        toldNoView_ = true;
        return Vec2();
    }
    return Vec2((viewPoint.x - v.designArea.origin.x) / v.scale,
                v.designSize.height - (viewPoint.y - v.designArea.origin.y) / v.scale);
}

Vec2 Director::convertToView(const Vec2& designPoint) const {
    const Viewport v = getViewport();
    return Vec2(v.designArea.origin.x + designPoint.x * v.scale,
                v.designArea.origin.y + (v.designSize.height - designPoint.y) * v.scale);
}

// --- scenes -----------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    // A scene replaced before it ever ran is simply dropped.
    pending_ = scene;
}

void Director::swapScene() {
    if (!pending_) return;
    RefPtr<Scene> next = std::move(pending_);
    if (next == running_) return;
    RefPtr<Scene> old = std::move(running_);
    running_ = next;
    retire(std::move(old));
    next->onEnter();
}

void Director::pause() {
    if (!paused_) ++pauses_;
    paused_ = true;
    flushSettingsIfDirty();
}

void Director::resume() {
    paused_ = false;
}

void Director::end() {
    ended_ = true;
    flushSettingsBeforeExit();
    cancelAllTouches();
    pending_.reset();
    retire(std::move(running_));
}

// --- the frame --------------------------------------------------------------------------

void Director::step(float dt) {
    swapScene();
    drainGameThreadQueue();
    if (stepStartHook_) {
        // The hook may clear itself (a replay that ends).
        std::function<void()> hook = stepStartHook_;
        hook();
    }
    if (paused_) return;
    ++steps_;
    simulated_ += dt;
    scheduler_.update(dt);
    actions_.update(dt);
}

void Director::finishFrame() {
    if (renderer_) {
        drawScene(*renderer_);
        prepareUpcomingTextures(*renderer_);
    }
    AutoreleasePool::instance().drain();
    saveSettings();
}

void Director::mainLoop(float dt) {
    ++frames_;
    step(dt);
    finishFrame();
}

void Director::runFrame(double elapsedSeconds) {
    // A clock reading a hair short of a whole interval (a 60 Hz display measured in whole
    // microseconds or with jitter) still steps; the shortfall is paid back from later frames.
    ++frames_;
    const double tolerance = interval_ / 8;
    accumulated_ = std::min(accumulated_ + std::max(elapsedSeconds, 0.0), kMaxCatchUp);
    while (accumulated_ >= interval_ - tolerance && !ended_) {
        step(float(interval_));
        accumulated_ -= interval_;
    }
    finishFrame();
}

void Director::prepareUpcomingTextures(Renderer& renderer) {
    // A couple a frame: a screen that waits (a loading picture) spreads the uploads over its
    // frames, and a frame that decodes finish in does not grow long.
    constexpr int kUploadsPerFrame = 2;
    int made = 0;
    for (const auto& [name, texture] : TextureCache::instance().preloaded()) {
        if (made == kUploadsPerFrame) break;
        if (texture && texture->pixelsAtHand() && renderer.prepareTexture(*texture)) ++made;
    }
}

void Director::drawScene(Renderer& renderer) {
    batcher_.setTarget(&renderer);
    visitScene(batcher_);
    batcher_.setTarget(nullptr);
}

void Director::visitScene(Renderer& renderer) {
    renderer.beginFrame(getViewport());
    if (RefPtr<Scene> scene = running_) scene->visit(renderer, AffineTransform::identity(), 255);
    renderer.endFrame();
}

void Director::runOnGameThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

void Director::drainGameThreadQueue() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        batch.swap(queue_);
    }
    // Work queued by this work runs next frame.
    for (auto& fn : batch) fn();
}

void Director::reset() {
    touches_.clear();
    pending_.reset();
    retire(std::move(running_));
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queue_.clear();
    }
    AutoreleasePool::instance().drain();
    scheduler_.unscheduleAll();
    actions_.removeAllActions();
    paused_ = ended_ = false;
    pauses_ = 0;
    frames_ = steps_ = 0;
    simulated_ = 0;
    accumulated_ = 0;
    stepStartHook_ = nullptr;
    renderer_ = nullptr;
    frameSize_ = designSize_ = Size();
    hasView_ = false;
    toldNoView_ = false;
    interval_ = kDefaultInterval;
}

}  // namespace engine
