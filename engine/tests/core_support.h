#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/backend/fixed_step.h"
#include "engine/backend/fresh_state.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/touch.h"

namespace core {

constexpr float kFrame = engine::kFixedFrameTime;

// What a spy saw.
struct Lifecycle {
    int enters = 0, exits = 0, destroyed = 0;
};

// Every case starts from an empty director and pool, and fails if anything it made outlives it.
class CoreTest : public ::testing::Test {
  protected:
    // A spy's record; it outlives the case's last drain, which may free the spy.
    Lifecycle& track() { return lifecycles_.emplace_back(); }

    void SetUp() override {
        engine::resetEngineState();
        // The view every case assumes unless it sets its own.
        director().setFrameSize(960, 640);
        director().setDesignResolution(960, 640);
        liveAtStart_ = engine::Ref::liveObjects();
    }
    void TearDown() override {
        engine::resetEngineState();
        EXPECT_EQ(engine::Ref::liveObjects(), liveAtStart_) << "objects outlived the case";
    }

    static engine::Director& director() { return engine::Director::instance(); }
    static void frame(float dt = kFrame) { director().mainLoop(dt); }
    static void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // Runs `scene` from the next frame on, and runs that frame (with no time passing).
    static void start(engine::Scene* scene) {
        director().runWithScene(scene);
        frame(0);
    }
    // A running scene, for cases that only need somewhere to put nodes.
    static engine::Scene* startEmptyScene() {
        engine::Scene* scene = engine::Scene::create();
        start(scene);
        return scene;
    }

  private:
    std::size_t liveAtStart_ = 0;
    std::deque<Lifecycle> lifecycles_;
};

// A case that puts its nodes into a running scene.
class RunningSceneTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        scene_ = startEmptyScene();
    }
    // A node in the running scene.
    engine::Node* runningNode() {
        engine::Node* node = engine::Node::create();
        scene_->addChild(node);
        return node;
    }
    engine::Scene* scene_ = nullptr;
};

// A node (or scene, or layer) that counts its lifecycle calls.
template <typename Base>
class Spy : public Base {
  public:
    static Spy* create(Lifecycle* seen) { return Base::createAndInit(new Spy(seen)); }
    ~Spy() override { ++seen_->destroyed; }
    void onEnter() override {
        Base::onEnter();
        ++seen_->enters;
    }
    void onExit() override {
        Base::onExit();
        ++seen_->exits;
    }

  private:
    explicit Spy(Lifecycle* seen) : seen_(seen) {}
    Lifecycle* seen_;
};

using SpyNode = Spy<engine::Node>;
using SpyScene = Spy<engine::Scene>;

// A plain node of a given size: stands in for a sprite wherever no picture is needed.
inline engine::Node* box(float w, float h, engine::Vec2 position = engine::Vec2()) {
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(w, h));
    node->setPosition(position);
    return node;
}

// The touch ids of a set, as "1,2".
inline std::string ids(const engine::TouchSet& touches) {
    std::string out;
    for (const engine::Touch* t : touches) {
        if (!out.empty()) out += ",";
        out += std::to_string(t->getId());
    }
    return out;
}

// A layer that writes every touch call to a shared journal as "name phase ids", and may run
// a hook afterwards.
class JournalLayer : public engine::Layer {
  public:
    static JournalLayer* create(std::vector<std::string>* journal, std::string name) {
        JournalLayer* layer = createAndInit(new JournalLayer());
        layer->journal_ = journal;
        layer->name_ = std::move(name);
        layer->setTouchEnabled(true);
        return layer;
    }
    std::function<void(const engine::TouchSet&)> hook;

    void onTouchesBegan(const engine::TouchSet& t) override { note("began", t); }
    void onTouchesMoved(const engine::TouchSet& t) override { note("moved", t); }
    void onTouchesEnded(const engine::TouchSet& t) override { note("ended", t); }
    void onTouchesCancelled(const engine::TouchSet& t) override { note("cancelled", t); }

  private:
    void note(const char* phase, const engine::TouchSet& t) {
        journal_->push_back(name_ + " " + phase + " " + ids(t));
        if (hook) {
            auto fn = hook;
            fn(t);
        }
    }
    std::vector<std::string>* journal_ = nullptr;
    std::string name_;
};

// A host point for a design point, through the director's fit.
inline engine::TouchPoint at(int id, float x, float y) {
    const engine::Vec2 view = engine::Director::instance().convertToView(engine::Vec2(x, y));
    return engine::TouchPoint{id, view.x, view.y};
}

}  // namespace core
