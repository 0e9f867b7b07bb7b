/*
 * Measures texture memory by setting what is alive, cached or preloaded against what the nodes of
 * the scenes use. usedNow walks the running and pending scenes and gathers texture uids and sizes
 * through a renderer that draws nothing; the other figures are matched to that set by uid.
 * pictureHoldings breaks the memory down by picture, and heldBeyondUse turns such a list into a
 * short label. Each census or list of holdings makes a fresh walk, so two of them can describe
 * different moments.
 */
#include "harness/texture_census.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "engine/backend/sdl_renderer.h"
#include "engine/director.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"

namespace bench {

namespace {

using TextureSet = std::unordered_map<std::uint64_t, std::size_t>;  // uid -> bytes

// Records the textures a node's own draw emits.
class TextureCollector : public engine::Renderer {
  public:
    explicit TextureCollector(TextureSet& set) : set_(set) {}
    void beginFrame(const engine::Viewport&) override {}
    void drawQuad(const engine::Quad& q) override {
        // emplace leaves an existing entry alone, so a texture drawn by many quads counts once.
        if (q.texture) set_.emplace(q.texture->uid(), q.texture->byteSize());
    }
    void endFrame() override {}

  private:
    TextureSet& set_;
};

// Calls draw on each node directly instead of visiting the scene, so visibility is not consulted
// here, and the transform and opacity only fill the parameters because just the texture of a quad
// is kept. A sprite's picture is also added apart from its draw, which covers a sprite that emits
// no quad.
void collect(engine::Node& node, TextureCollector& collector, TextureSet& set) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(&node))
        if (const engine::Texture* t = sprite->getTexture()) set.emplace(t->uid(), t->byteSize());
    node.draw(collector, engine::AffineTransform::identity(), 255);
    for (const auto& child : node.getChildren()) collect(*child, collector, set);
}

}  // namespace

namespace {
TextureSet usedNow() {
    TextureSet used;
    TextureCollector collector(used);
    engine::Director& director = engine::Director::instance();
    // Either scene may be null. Both walks fill one set, so a texture the two scenes share counts
    // once.
    for (engine::Scene* scene : {director.getRunningScene(), director.getPendingScene()})
        if (scene) collect(*scene, collector, used);
    return used;
}
}  // namespace

std::vector<std::pair<std::uint64_t, std::size_t>> texturesInUse() {
    const TextureSet used = usedNow();
    return {used.begin(), used.end()};
}

TextureCensus takeTextureCensus() {
    TextureCensus census;
    census.residentBytes = engine::Texture::liveBytes();
    census.residentCount = engine::Texture::liveCount();
    census.cachedBytes = engine::TextureCache::instance().cachedBytes();

    const TextureSet used = usedNow();
    for (const auto& entry : used) census.inUseBytes += entry.second;
    census.inUseCount = used.size();
    for (const auto& [name, texture] : engine::TextureCache::instance().entries()) {
        if (!texture || used.count(texture->uid())) continue;
        census.idleCached.emplace_back(name, texture->byteSize());
        census.idleCachedBytes += texture->byteSize();
    }
    // Gathered by uid before summing, so a picture preloaded under two names adds its bytes once.
    TextureSet ahead;
    for (const auto& [name, texture] : engine::TextureCache::instance().preloaded())
        if (texture && !used.count(texture->uid()))
            ahead.emplace(texture->uid(), texture->byteSize());
    for (const auto& entry : ahead) census.aheadBytes += entry.second;
    return census;
}

std::vector<PictureHolding> pictureHoldings(const engine::SdlRenderer& renderer) {
    const TextureSet used = usedNow();
    std::vector<PictureHolding> holdings;
    for (const engine::RefPtr<engine::Texture>& t : engine::Texture::liveTextures()) {
        PictureHolding h;
        h.uid = t->uid();
        h.bytes = t->byteSize();
        const std::string& path = t->sourcePath();
        // Without a slash find_last_of gives npos, and adding one wraps it to 0, so the whole path
        // is kept.
        h.name = path.empty() ? "made " + std::to_string(t->pixelsWide()) + "x" +
                                    std::to_string(t->pixelsHigh())
                              : path.substr(path.find_last_of('/') + 1);
        h.memoryBytes = t->holdsMemoryCopy() ? t->byteSize() : 0;
        h.deviceBytes = renderer.deviceBytesOf(t->uid());
        h.inUseBytes = used.count(t->uid()) ? t->byteSize() : 0;
        holdings.push_back(h);
    }
    std::sort(
        holdings.begin(), holdings.end(),
        [](const PictureHolding& a, const PictureHolding& b) { return a.excess() > b.excess(); });
    return holdings;
}

std::string heldBeyondUse(std::vector<PictureHolding> holdings,
                          const std::unordered_map<std::uint64_t, std::size_t>* against,
                          std::size_t count) {
    // The list is this function's own copy, so judging use by another set leaves the caller's
    // figures as they were.
    if (against)
        for (PictureHolding& h : holdings) h.inUseBytes = against->count(h.uid) ? h.bytes : 0;
    std::sort(
        holdings.begin(), holdings.end(),
        [](const PictureHolding& a, const PictureHolding& b) { return a.excess() > b.excess(); });
    std::string text;
    for (std::size_t i = 0; i < holdings.size() && i < count; ++i) {
        const PictureHolding& h = holdings[i];
        if (h.memoryBytes + h.deviceBytes <= h.inUseBytes) break;
        char line[160];
        // Figures are in millions of bytes: a 1024x1024 picture of 4194304 bytes with just a
        // memory copy reads 4.2+0.0 MB. An entry longer than 159 characters is cut short to fit
        // the buffer.
        std::snprintf(line, sizeof line, "%s%s %.1f+%.1f MB%s", text.empty() ? "" : ", ",
                      h.name.c_str(), double(h.memoryBytes) / 1e6, double(h.deviceBytes) / 1e6,
                      h.inUseBytes ? "" : " (unused)");
        text += line;
    }
    return text;
}

}  // namespace bench
