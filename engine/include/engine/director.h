#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/actions.h"
#include "engine/geometry.h"
#include "engine/quad_batcher.h"
#include "engine/ref.h"
#include "engine/renderer.h"
#include "engine/scheduler.h"

namespace engine {

class Scene;
class Node;
class Touch;
class Layer;
class Menu;

// One point reported by a host: a finger id and its location in view pixels (y down).
struct TouchPoint {
    int id;
    float x, y;
};

// Runs the current scene. Everything here is for the game thread only, except
// runOnGameThread().
class Director {
  public:
    static Director& instance();

    // --- view and geometry ---------------------------------------------------
    // The size in pixels of the surface the host draws into.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frameSize_; }
    bool hasView() const { return hasView_; }
    // The design size every screen lays out in, shown whole in the frame: scaled uniformly,
    // centred, with bars on the rest (the show-all fit, the only one there is).
    void setDesignResolution(float width, float height);
    // The design size; the frame size until a design resolution is set.
    Size getWinSize() const;
    Viewport getViewport() const;
    // View pixels (y down) to design units (y up) through the show-all fit.
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToView(const Vec2& designPoint) const;
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }

    // --- scenes ---------------------------------------------------------------
    // The first scene; like replaceScene, it takes over at the start of the next frame.
    void runWithScene(Scene* scene);
    // Swapped in at the start of the next frame; the old scene leaves (its actions and
    // schedules stop) and is released then.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }
    // The scene that will take over at the next frame, if any.
    Scene* getPendingScene() const { return pending_.get(); }

    // Stops schedules and actions (drawing goes on) until resume(). Meanwhile layers are
    // told of no touch beginning or moving, and a finger lifted reaches them as a cancel:
    // what it held is let go, nothing is worked. Menus go on taking touches.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // How many times the director has gone from running to paused.
    std::uint64_t pauseCount() const { return pauses_; }
    // Asks the host to stop: flushes the settings, leaves the scene; isEnded() turns true.
    void end();
    bool isEnded() const { return ended_; }

    // --- the frame ---------------------------------------------------------------
    // The game advances only in whole steps of the frame interval, whatever the display does,
    // so a game is the same function of its input on every device. A step: pending scene
    // swap, queued game-thread work, then (unless paused) scheduler and actions.

    // The most real time a frame may make up for: a stall runs at most this many steps'
    // worth at once instead of flinging the game forward.
    static constexpr double kMaxCatchUp = 0.25;
    // One display frame of a host with a real clock: the real time since the previous frame
    // joins the step accumulator (which never holds more than kMaxCatchUp), every whole step
    // now due runs (none when none is due: a fast display draws the last step again), then
    // the frame is drawn, the autorelease pool drained and the settings flushed. Touches,
    // pauses and resumes that the host delivered before this call act before its first step.
    void runFrame(double elapsedSeconds);
    // One step of exactly `dt` and a drawing: the fixed-step hosts (headless) and tests.
    void mainLoop(float dt);
    // Display frames run (runFrame and mainLoop calls).
    std::uint64_t frameCount() const { return frames_; }
    // Steps that advanced the game (not paused).
    std::uint64_t stepCount() const { return steps_; }
    // Total of the step times while not paused.
    double simulatedTime() const { return simulated_; }
    // Runs at the start of every step, after the scene swap and before the schedules: input
    // stamped with a step (a replay being played) is delivered here. One hook; null clears it.
    void setStepStartHook(std::function<void()> hook) { stepStartHook_ = std::move(hook); }
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // Draws the running scene into any renderer (for example an off-screen one for a shot),
    // quads of one texture kept together where that changes no pixel.
    void drawScene(Renderer& renderer);
    // Hands the renderer the pictures preloaded for a screen to come (TextureCache::preload)
    // whose decodes are done, a few a frame, for device copies made ahead of their first
    // frame. Every frame does it after drawing.
    void prepareUpcomingTextures(Renderer& renderer);
    // The running scene's quads exactly in the tree's order, for tools that read the tree.
    void visitScene(Renderer& renderer);
    // The reordering of the last frame drawScene drew.
    const QuadBatcher& quadBatcher() const { return batcher_; }

    // Safe from any thread: `fn` runs on the game thread at the start of the next frame,
    // in the order queued.
    void runOnGameThread(std::function<void()> fn);

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actions_; }

    // --- touches (hosts call these) --------------------------------------------------
    void touchesBegan(const std::vector<TouchPoint>& points);
    void touchesMoved(const std::vector<TouchPoint>& points);
    void touchesEnded(const std::vector<TouchPoint>& points);
    void touchesCancelled(const std::vector<TouchPoint>& points);
    // Cancels every touch still down (focus lost).
    void cancelAllTouches();
    std::size_t activeTouchCount() const { return touches_.size(); }

    // Drops the scene and all state; tests call it between cases.
    void reset();

  private:
    Director() = default;
    void swapScene();
    void drainGameThreadQueue();
    void step(float dt);
    void finishFrame();

    Size frameSize_;   // none until the host says
    Size designSize_;  // none: the frame's
    bool hasView_ = false;
    mutable bool toldNoView_ = false;  // the log said once that touches have nowhere to land
    double interval_ = 1.0 / 60;
    RefPtr<Scene> running_, pending_;
    bool paused_ = false, ended_ = false;
    std::uint64_t pauses_ = 0;
    std::uint64_t frames_ = 0, steps_ = 0;
    double simulated_ = 0;
    double accumulated_ = 0;  // real time not yet stepped
    std::function<void()> stepStartHook_;
    Renderer* renderer_ = nullptr;
    QuadBatcher batcher_;
    Scheduler scheduler_;
    ActionManager actions_;
    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
    struct ActiveTouch {
        RefPtr<Touch> touch;
        RefPtr<Node> claimedRef;  // the menu that holds it
        bool dropped;  // its menu left the scene mid-gesture: the rest of it goes nowhere
    };
    std::vector<ActiveTouch> touches_;

    // Touch dispatch (director_touches.cpp): menus first, topmost first; what no menu holds
    // goes to the layers.
    struct TouchItem;
    void dispatch(int phase, const std::vector<TouchPoint>& points);
    std::vector<ActiveTouch>::iterator activeTouch(int id);
    // The event's touches: new ones made active, the others found and moved.
    std::vector<TouchItem> touchesOf(int phase, const std::vector<TouchPoint>& points);
    // A new touch goes to the first menu that takes it, else to `unclaimed`.
    void offerToMenus(TouchItem& item, const std::vector<RefPtr<Node>>& nodes,
                      std::vector<Touch*>& unclaimed);
    // A touch already down goes to the menu holding it, else to `unclaimed`.
    void passToHolder(int phase, TouchItem& item, std::vector<Touch*>& unclaimed);
};

}  // namespace engine
