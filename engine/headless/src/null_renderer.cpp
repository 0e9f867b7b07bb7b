#include "engine/backend/null_renderer.h"

namespace engine {

void NullRenderer::beginFrame(const Viewport&) {
    current_.clear();
    batches_ = 0;
    lastTexture_ = nullptr;
}

void NullRenderer::drawQuad(const Quad& quad) {
    // A batching backend starts a new draw call whenever the texture changes.
    if (current_.empty() || quad.texture != lastTexture_) ++batches_;
    lastTexture_ = quad.texture;
    current_.push_back(quad);
}

void NullRenderer::endFrame() {
    last_.swap(current_);
    current_.clear();
    lastBatches_ = batches_;
    ++frames_;
}

}  // namespace engine
