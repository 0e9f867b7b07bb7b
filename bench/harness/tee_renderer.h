#pragma once

#include "engine/renderer.h"

namespace engine {
class SdlRenderer;
}

namespace bench {

// Hands every quad of a frame to two renderers, so one frame gives both the null renderer's
// record (quads, texture changes) and a real backend's counts. Never used in a timed frame.
class TeeRenderer : public engine::Renderer {
  public:
    TeeRenderer(engine::Renderer& first, engine::Renderer& second) : a_(first), b_(second) {}
    void beginFrame(const engine::Viewport& v) override {
        a_.beginFrame(v);
        b_.beginFrame(v);
    }
    void drawQuad(const engine::Quad& q) override {
        a_.drawQuad(q);
        b_.drawQuad(q);
    }
    void endFrame() override {
        a_.endFrame();
        b_.endFrame();
    }
    void invalidateTextures() override {
        a_.invalidateTextures();
        b_.invalidateTextures();
    }

  private:
    engine::Renderer& a_;
    engine::Renderer& b_;
};

}  // namespace bench
