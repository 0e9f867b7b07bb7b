/*
 * Converts the quads of one frame at a time into SDL vertices and indices, appended to a single
 * recording. addFrame walks the quads in drawing order, opens a batch at each texture change and
 * asks textureIndex for the picture's place in the recording. The index map lives as long as the
 * capture, so later frames reuse pictures that earlier ones copied.
 */
#include "harness/quad_capture.h"

#include "engine/texture.h"

namespace bench {

int QuadCapture::textureIndex(const engine::Texture* texture) {
    if (!texture) return -1;
    // Keyed on both numbers, so a texture seen again with another generation gets an entry of its
    // own and earlier frames keep theirs.
    const auto key = std::make_pair(texture->uid(), texture->generation());
    if (auto it = indexOf_.find(key); it != indexOf_.end()) return it->second;
    baseline::PlainTexture plain;
    plain.width = texture->pixelsWide();
    plain.height = texture->pixelsHigh();
    plain.rgba = texture->pixels();
    recording_.textures.push_back(std::move(plain));
    const int index = int(recording_.textures.size()) - 1;
    indexOf_[key] = index;
    return index;
}

void QuadCapture::addFrame(const std::vector<engine::Quad>& quads,
                           const engine::Viewport& viewport) {
    baseline::PlainFrame frame;
    frame.quads = quads.size();
    const engine::Texture* current = nullptr;
    for (const engine::Quad& q : quads) {
        // The empty test matters for a first quad without a texture: it equals the initial null
        // and would otherwise find no batch to join.
        if (frame.batches.empty() || q.texture != current) {
            frame.batches.emplace_back();
            frame.batches.back().texture = textureIndex(q.texture);
            current = q.texture;
        }
        baseline::PlainBatch& batch = frame.batches.back();
        const int base = int(batch.vertices.size());
        const SDL_Color color{q.color.r, q.color.g, q.color.b, q.color.a};
        for (const engine::Vertex& c : q.corners) {
            SDL_Vertex v;
            v.position.x = viewport.designArea.minX() + c.x * viewport.scale;
            // Design y grows upwards and SDL's downwards: with maxY 640 and scale 2, y 20 lands at
            // 600.
            v.position.y = viewport.designArea.maxY() - c.y * viewport.scale;
            v.color = color;
            v.tex_coord.x = c.u;
            v.tex_coord.y = c.v;
            batch.vertices.push_back(v);
        }
        // A picture stored turned in its page needs four triangles about its centre: SDL's
        // software renderer takes two that make a rectangle for a plain (unturned) blit.
        if (q.corners[0].u != q.corners[1].u) {
            for (int i : {0, 1, 2, 2, 1, 3}) batch.indices.push_back(base + i);
            continue;
        }
        // Corners 0 and 3 are opposite, so their midpoint is the centre. The reference to corner 3
        // has to be read before the push_back below, which may move the vertices.
        SDL_Vertex centre = batch.vertices[std::size_t(base)];
        const SDL_Vertex& far = batch.vertices[std::size_t(base) + 3];
        centre.position.x = (centre.position.x + far.position.x) / 2;
        centre.position.y = (centre.position.y + far.position.y) / 2;
        centre.tex_coord.x = (centre.tex_coord.x + far.tex_coord.x) / 2;
        centre.tex_coord.y = (centre.tex_coord.y + far.tex_coord.y) / 2;
        batch.vertices.push_back(centre);
        const int edges[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
        for (const auto& edge : edges) {
            batch.indices.push_back(base + edge[0]);
            batch.indices.push_back(base + edge[1]);
            batch.indices.push_back(base + 4);
        }
    }
    recording_.frames.push_back(std::move(frame));
}

}  // namespace bench
