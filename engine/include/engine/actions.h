#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Node;
class SpriteFrame;

// Something that changes a node over time. A timed action's `update(t)` gets the elapsed
// fraction t in [0, 1]; the action lands exactly on its end value when its time is up,
// whatever the frame lengths. Time left over in a frame passes on to the next action of a
// sequence, so a sequence of delays ends at the sum of their durations.
class Action : public Ref {
  public:
    // Called by the action manager when the action starts on `target`.
    virtual void startWithTarget(Node* target);
    // Advances by dt seconds.
    virtual void step(float dt);
    virtual void update(float t);
    virtual bool isDone() const;
    virtual void stop();
    virtual float getDuration() const { return duration_; }
    float getElapsed() const { return elapsed_; }
    Node* getTarget() const { return target_; }
    // Advances by dt and returns the part of dt this action did not use (0 while running).
    float stepAndReturnLeftover(float dt);
    // The same in double precision; sequences chain their parts through it so that long runs
    // of uneven frames still end on the sum of the durations.
    virtual double advance(double dt);
    // Whether startWithTarget has run; the action manager starts waiting actions on enter.
    bool isStarted() const { return started_; }

  protected:
    explicit Action(float duration) : duration_(duration) {}
    Node* target_ = nullptr;  // the target retains its actions, not the other way round
    float duration_ = 0;
    float elapsed_ = 0;
    bool started_ = false;
    double time_ = 0;  // elapsed_, unrounded
    bool done_ = false;
    bool stopped_ = false;
};

class DelayTime : public Action {
  public:
    static DelayTime* create(float seconds);

  private:
    using Action::Action;
};

class MoveTo : public Action {
  public:
    static MoveTo* create(float seconds, const Vec2& to);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    using Action::Action;
    Vec2 from_, to_;
};

class MoveBy : public Action {
  public:
    static MoveBy* create(float seconds, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    using Action::Action;
    Vec2 from_, delta_;
};

// Degrees, clockwise positive.
class RotateBy : public Action {
  public:
    static RotateBy* create(float seconds, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    using Action::Action;
    float from_ = 0, delta_ = 0;
};

class ScaleTo : public Action {
  public:
    static ScaleTo* create(float seconds, float scale);
    static ScaleTo* create(float seconds, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    using Action::Action;
    float fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
};

class FadeTo : public Action {
  public:
    static FadeTo* create(float seconds, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    using Action::Action;
    std::uint8_t from_ = 255, to_ = 255;
};

// To opacity 255.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float seconds);

  private:
    using FadeTo::FadeTo;
};

// To opacity 0.
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float seconds);

  private:
    using FadeTo::FadeTo;
};

// Runs a function once, when reached. Takes no time.
class CallFunc : public Action {
  public:
    static CallFunc* create(std::function<void()> fn);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    CallFunc() : Action(0) {}
    std::function<void()> fn_;
    bool called_ = false;
};

// Runs actions one after another.
class Sequence : public Action {
  public:
    static Sequence* create(const std::vector<Action*>& actions);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;
    void stop() override;
    double advance(double dt) override;

  private:
    Sequence() : Action(0) {}
    // Feeds dt to the current part and on to the next ones; returns what is left at the end.
    double run(double dt);
    std::vector<RefPtr<Action>> actions_;
    std::size_t current_ = 0;
    double fed_ = 0;  // time handed to the parts so far
};

// Runs actions together; lasts as long as the longest.
class Spawn : public Action {
  public:
    static Spawn* create(const std::vector<Action*>& actions);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;
    void stop() override;
    double advance(double dt) override;

  private:
    Spawn() : Action(0) {}
    std::vector<RefPtr<Action>> actions_;
};

// Frames shown one after another, `delayPerFrame` seconds each.
class Animation : public Ref {
  public:
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerFrame);
    const std::vector<RefPtr<SpriteFrame>>& frames() const { return frames_; }
    float delayPerFrame() const { return delay_; }
    float duration() const { return delay_ * float(frames_.size()); }

  private:
    Animation() = default;
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0;
};

// Plays an animation on a sprite: frame i shows from i*delay to (i+1)*delay.
class Animate : public Action {
  public:
    static Animate* create(Animation* animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Animate() : Action(0) {}
    RefPtr<Animation> animation_;
    int shown_ = -1;
};

// Wraps a timed action and reshapes its progress.
class EaseAction : public Action {
  public:
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  protected:
    explicit EaseAction(Action* inner);
    virtual float ease(float t) const = 0;
    RefPtr<Action> inner_;
};

// t -> t^rate.
class EaseIn : public EaseAction {
  public:
    static EaseIn* create(Action* inner, float rate);

  private:
    EaseIn(Action* inner, float rate) : EaseAction(inner), rate_(rate) {}
    float ease(float t) const override;
    float rate_;
};

// t -> t^(1/rate).
class EaseOut : public EaseAction {
  public:
    static EaseOut* create(Action* inner, float rate);

  private:
    EaseOut(Action* inner, float rate) : EaseAction(inner), rate_(rate) {}
    float ease(float t) const override;
    float rate_;
};

// The standard bounce-out curve (four arcs, landing at 1).
class EaseBounceOut : public EaseAction {
  public:
    static EaseBounceOut* create(Action* inner);
    static float curve(float t);

  private:
    using EaseAction::EaseAction;
    float ease(float t) const override { return curve(t); }
};

// Runs every action of every node once per frame.
class ActionManager {
  public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // Stops and drops every action of every node (the director's reset).
    void removeAllActions();
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    std::size_t numberOfRunningActions(const Node* target) const;
    // Steps every action; finished ones are removed. Safe when a call-back stops actions,
    // removes nodes or replaces the scene.
    void update(float dt);

  private:
    struct Entry {
        Node* target;
        std::vector<RefPtr<Action>> actions;
        bool paused;
    };
    std::vector<Entry> entries_;
    Entry* find(const Node* target);
    const Entry* find(const Node* target) const;
};

}  // namespace engine
