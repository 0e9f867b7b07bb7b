/*
 * Records the running scene by letting the director draw it into a renderer that writes placements
 * instead of pixels. snapshotScene first maps the texture uids of text labels to the labels, so
 * that a picture without a file can still be described by its font and string. Recorder then turns
 * quads into a destination rectangle, an angle, flips and a source rectangle. It holds the map and
 * the frame, both locals, by reference, so all drawing has to finish before the function returns.
 */
#include "harness/scene_snapshot.h"

#include <cmath>
#include <unordered_map>
#include <utility>

#include "engine/director.h"
#include "engine/label.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/texture.h"

namespace bench {

namespace {

struct Point {
    float x, y, u, v;
};

constexpr double kPi = 3.14159265358979323846;

// Screen corners of a node's picture and the picture coordinates they show, to placements.
class Recorder : public engine::Renderer {
  public:
    Recorder(baseline::SceneFrame& frame,
             const std::unordered_map<std::uint64_t, engine::LabelTTF*>& texts, int* unnamed)
        : frame_(frame), texts_(texts), unnamed_(unnamed) {}

    // The viewport kept here places the quads that follow, so this has to run before the first
    // drawQuad.
    void beginFrame(const engine::Viewport& v) override { viewport_ = v; }
    void endFrame() override {}

    void drawQuad(const engine::Quad& q) override {
        if (!q.texture) return;
        baseline::Placement p;
        const std::string& file = q.texture->sourcePath();
        if (file.empty()) {
            auto it = texts_.find(q.texture->uid());
            if (it == texts_.end()) {
                if (unnamed_) ++*unnamed_;
                return;
            }
            p.file = it->second->getFontName();
            p.text = it->second->getString();
            p.points = std::max(1, int(std::lround(it->second->getFontSize())));
        } else {
            p.file = file;
        }
        // Corners bottom-left, bottom-right, top-left, top-right of the picture, on the screen.
        Point c[4];
        for (int i = 0; i < 4; ++i) {
            const engine::Vertex& v = q.corners[i];
            c[i] = {viewport_.designArea.minX() + v.x * viewport_.scale,
                    viewport_.designArea.maxY() - v.y * viewport_.scale, v.u, v.v};
        }
        // Mirrored by a negative scale: the same picture seen from its back, as a flip.
        const float ex = c[1].x - c[0].x, ey = c[1].y - c[0].y;
        const float fx = c[2].x - c[0].x, fy = c[2].y - c[0].y;
        // With y pointing down, an upright picture has its bottom edge at (w, 0) and its left edge
        // at (0, -h), which gives -w*h; a positive result means mirrored. Swapping left and right
        // corners, with their u and v, leaves a pure turn, so a picture mirrored top to bottom
        // comes out as a half turn plus a flip.
        if (ex * fy - ey * fx > 0) {
            std::swap(c[0], c[1]);
            std::swap(c[2], c[3]);
        }
        const float w = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y);
        const float h = std::hypot(c[2].x - c[0].x, c[2].y - c[0].y);
        const float cx = (c[0].x + c[3].x) / 2, cy = (c[0].y + c[3].y) / 2;
        // This is the unturned rectangle about the same centre, to be turned about its middle. The
        // angle grows clockwise on the screen: a bottom edge running straight down gives 90.
        p.dest = SDL_FRect{cx - w / 2, cy - h / 2, w, h};
        const double angle = std::atan2(c[1].y - c[0].y, c[1].x - c[0].x) * 180 / kPi;
        p.angle = std::fabs(angle) < 1e-4 ? 0 : angle;

        // The picture's rectangle in its file, and how it is stored and shown.
        const float pw = float(q.texture->pixelsWide()), ph = float(q.texture->pixelsHigh());
        float u0 = c[0].u, u1 = c[0].u, v0 = c[0].v, v1 = c[0].v;
        for (const Point& k : c) {
            u0 = std::min(u0, k.u);
            u1 = std::max(u1, k.u);
            v0 = std::min(v0, k.v);
            v1 = std::max(v1, k.v);
        }
        // Both edges are rounded before subtracting, so rectangles that share an edge still meet:
        // u from 0.25 to 0.5 of 256 pixels gives x 64 and width 64.
        const int x0 = int(std::lround(u0 * pw)), y0 = int(std::lround(v0 * ph));
        p.source = SDL_Rect{x0, y0, int(std::lround(u1 * pw)) - x0, int(std::lround(v1 * ph)) - y0};
        p.storedTurned = c[0].u == c[1].u;
        if (!p.storedTurned) {
            p.flipX = c[0].u > c[1].u;
            // v runs down the picture, so an unflipped one has its larger v at the bottom corner.
            p.flipY = c[0].v < c[2].v;
        } else {
            // Stored turned, the bottom edge runs along v and the left edge along u, so the two
            // tests trade coordinates.
            p.flipX = c[0].v > c[1].v;
            p.flipY = c[0].u > c[2].u;
        }
        p.tint = SDL_Color{q.color.r, q.color.g, q.color.b, q.color.a};
        frame_.placements.push_back(std::move(p));
    }

  private:
    baseline::SceneFrame& frame_;
    const std::unordered_map<std::uint64_t, engine::LabelTTF*>& texts_;
    int* unnamed_;
    engine::Viewport viewport_;
};

void findTexts(engine::Node& node, std::unordered_map<std::uint64_t, engine::LabelTTF*>& out) {
    if (auto* label = dynamic_cast<engine::LabelTTF*>(&node))
        if (label->getTexture()) out[label->getTexture()->uid()] = label;
    for (const auto& child : node.getChildren()) findTexts(*child, out);
}

}  // namespace

baseline::SceneFrame snapshotScene(int* unnamed) {
    engine::Director& director = engine::Director::instance();
    baseline::SceneFrame frame;
    const engine::Size view = director.getFrameSize();
    frame.width = int(view.width);
    frame.height = int(view.height);
    std::unordered_map<std::uint64_t, engine::LabelTTF*> texts;
    if (engine::Scene* scene = director.getRunningScene()) findTexts(*scene, texts);
    Recorder recorder(frame, texts, unnamed);
    director.visitScene(recorder);
    return frame;
}

}  // namespace bench
