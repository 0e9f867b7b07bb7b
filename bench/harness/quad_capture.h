#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "baseline/plain_frame.h"
#include "engine/renderer.h"

namespace bench {

// Turns the quads of engine frames (the null renderer's record) into plain SDL frames: the
// same textures (pixels copied, so they outlive the engine's), the same triangles in pixels
// and the same batches, for the baseline to draw.
class QuadCapture {
  public:
    void addFrame(const std::vector<engine::Quad>& quads, const engine::Viewport& viewport);
    const baseline::PlainRecording& recording() const { return recording_; }

  private:
    int textureIndex(const engine::Texture* texture);
    baseline::PlainRecording recording_;
    std::map<std::pair<std::uint64_t, std::uint64_t>, int> indexOf_;  // (uid, generation)
};

}  // namespace bench
