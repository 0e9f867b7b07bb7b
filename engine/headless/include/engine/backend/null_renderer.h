#pragma once

#include <cstdint>
#include <vector>

#include "engine/renderer.h"

namespace engine {

// Draws nothing; keeps the quads of the last frame so tests and tools can see what a frame
// would show, and counts the draw calls a batching backend would make.
class NullRenderer : public Renderer {
  public:
    void beginFrame(const Viewport& viewport) override;
    void drawQuad(const Quad& quad) override;
    void endFrame() override;

    const std::vector<Quad>& lastFrameQuads() const { return last_; }
    // Texture changes in draw order during the last frame.
    std::size_t lastFrameBatches() const { return lastBatches_; }
    std::uint64_t framesDrawn() const { return frames_; }

  private:
    std::vector<Quad> current_, last_;
    std::size_t batches_ = 0, lastBatches_ = 0;
    const Texture* lastTexture_ = nullptr;
    std::uint64_t frames_ = 0;
};

}  // namespace engine
