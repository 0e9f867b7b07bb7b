/*
 * Reorders a frame's quads so that those with the same texture are drawn together, without
 * changing which of two touching quads lies on top. Between beginFrame and endFrame each quad is
 * stored and its index put in a batch; endFrame then replays the batches to the target in order.
 */
#include "engine/quad_batcher.h"

#include <algorithm>

namespace engine {

void QuadBatcher::beginFrame(const Viewport& viewport) {
    viewport_ = viewport;
    // Pixels are rounded and filtered at the edges: quads closer than a view pixel may
    // share one, so they count as touching.
    margin_ = viewport.scale > 0 ? 1.0f / viewport.scale : 1.0f;
    quads_.clear();
    changesInTree_ = 0;
    boxes_.clear();
    // Only the used batches hold indices. They are emptied, not destroyed, so their vectors keep
    // their capacity for the next frame.
    for (std::size_t i = 0; i < used_; ++i) batches_[i].quads.clear();
    used_ = 0;
}

QuadBatcher::Box QuadBatcher::boxOf(const Quad& quad) const {
    Box box{quad.corners[0].x, quad.corners[0].y, quad.corners[0].x, quad.corners[0].y};
    for (const Vertex& v : quad.corners) {
        box.minX = std::min(box.minX, v.x);
        box.minY = std::min(box.minY, v.y);
        box.maxX = std::max(box.maxX, v.x);
        box.maxY = std::max(box.maxY, v.y);
    }
    // Both boxes in a comparison are grown: at scale 2 the margin is 0.5, so gaps below 1 unit
    // overlap.
    box.minX -= margin_;
    box.minY -= margin_;
    box.maxX += margin_;
    box.maxY += margin_;
    return box;
}

bool QuadBatcher::touchesBatch(const Batch& batch, const Box& box) const {
    // The bounds enclose gaps between quads, so they can only rule a touch out; a hit needs the
    // quad-by-quad check.
    if (!batch.bounds.overlaps(box)) return false;
    for (std::size_t i : batch.quads)
        if (boxes_[i].overlaps(box)) return true;
    return false;
}

void QuadBatcher::drawQuad(const Quad& quad) {
    const std::size_t index = quads_.size();
    if (index > 0 && quads_.back().texture != quad.texture) ++changesInTree_;
    quads_.push_back(quad);
    boxes_.push_back(boxOf(quad));
    const Box& box = boxes_.back();

    // Walk back over the batches this quad would overtake; stop at the first it touches.
    std::size_t join = used_;
    const std::size_t oldest = used_ > kLookBack ? used_ - kLookBack : 0;
    for (std::size_t b = used_; b-- > oldest;) {
        // Tested before touching, because a joining quad is still drawn after those already in the
        // batch. For textures A, B, A the third quad joins the first batch unless it touches B's.
        if (batches_[b].texture == quad.texture) {
            join = b;
            break;
        }
        if (touchesBatch(batches_[b], box)) break;
    }
    if (join == used_) {
        if (used_ == batches_.size()) batches_.emplace_back();
        Batch& fresh = batches_[used_++];
        fresh.texture = quad.texture;
        fresh.bounds = box;
        fresh.quads.push_back(index);
        return;
    }
    Batch& batch = batches_[join];
    batch.bounds.minX = std::min(batch.bounds.minX, box.minX);
    batch.bounds.minY = std::min(batch.bounds.minY, box.minY);
    batch.bounds.maxX = std::max(batch.bounds.maxX, box.maxX);
    batch.bounds.maxY = std::max(batch.bounds.maxY, box.maxY);
    batch.quads.push_back(index);
}

void QuadBatcher::endFrame() {
    // Neighbouring batches differ in texture, so three batches mean two changes.
    changesDrawn_ = used_ > 0 ? used_ - 1 : 0;
    if (target_ == nullptr) return;
    target_->beginFrame(viewport_);
    for (std::size_t b = 0; b < used_; ++b)
        for (std::size_t i : batches_[b].quads) target_->drawQuad(quads_[i]);
    target_->endFrame();
}

}  // namespace engine
