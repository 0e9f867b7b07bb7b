#pragma once

#include <cstddef>
#include <vector>

#include "engine/renderer.h"

namespace engine {

// Sits between the tree walk and a renderer and hands the frame's quads on in an order that
// keeps quads of one texture together, so a backend that batches consecutive quads of the
// same texture makes fewer, larger draws. A quad moves ahead of others only past quads it
// does not touch (their boxes, a view pixel apart at least), so every pixel is blended in
// the same order as the tree drew it and the picture is the same.
class QuadBatcher : public Renderer {
  public:
    // How many batches back a quad looks for one of its texture.
    static constexpr std::size_t kLookBack = 16;

    // Quads go to `target` at endFrame(). It must outlive the frame.
    void setTarget(Renderer* target) { target_ = target; }

    void beginFrame(const Viewport& viewport) override;
    void drawQuad(const Quad& quad) override;
    void endFrame() override;

    // Texture changes in the last frame, as drawn and as the tree gave them.
    std::size_t textureChanges() const { return changesDrawn_; }
    std::size_t textureChangesInTreeOrder() const { return changesInTree_; }

  private:
    struct Box {
        float minX, minY, maxX, maxY;
        bool overlaps(const Box& o) const {
            return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
        }
    };
    struct Batch {
        const Texture* texture = nullptr;
        Box bounds{};
        std::vector<std::size_t> quads;
    };
    Box boxOf(const Quad& quad) const;
    bool touchesBatch(const Batch& batch, const Box& box) const;

    Renderer* target_ = nullptr;
    Viewport viewport_;
    float margin_ = 1;
    std::vector<Quad> quads_;
    std::vector<Box> boxes_;
    std::vector<Batch> batches_;
    std::size_t used_ = 0;  // batches_ in use this frame (the rest keep their capacity)
    std::size_t changesDrawn_ = 0, changesInTree_ = 0;
};

}  // namespace engine
