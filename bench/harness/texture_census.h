#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
class SdlRenderer;
}

namespace bench {

// Texture memory now: what is resident against what the live nodes use.
struct TextureCensus {
    std::size_t residentBytes = 0;  // every texture alive (Texture::liveBytes)
    std::size_t residentCount = 0;
    std::size_t cachedBytes = 0;  // held by the texture cache
    std::size_t inUseBytes = 0;   // textures some node of the running (or next) scene uses
    std::size_t inUseCount = 0;
    // Cached textures no live node uses: the name the game loaded each under, and its bytes.
    std::vector<std::pair<std::string, std::size_t>> idleCached;
    std::size_t idleCachedBytes = 0;
    // Pictures decoded ahead for what comes next (preloaded, not yet asked for or used).
    std::size_t aheadBytes = 0;
};

// Walks the running scene and the one waiting to take over. A node uses a texture when it
// holds it as its picture (sprites, system-font labels) or draws from it (bitmap-font pages,
// any other node's quads); hidden nodes count, since they keep their pictures. Each texture
// counts once.
TextureCensus takeTextureCensus();

// One picture alive and what holds it: its memory copy and the device copies of a renderer
// (as stored, mirrored, turned), against what the live nodes use of it.
struct PictureHolding {
    std::uint64_t uid = 0;
    std::size_t bytes = 0;  // its size (width × height × 4)
    std::string name;       // the file's name, or "made WxH" for a picture made in memory
    std::size_t memoryBytes = 0, deviceBytes = 0;
    std::size_t inUseBytes = 0;  // its size when a live node uses it, else 0
    std::size_t excess() const { return memoryBytes + deviceBytes - inUseBytes; }
};
// Every live picture, most held beyond its use first.
std::vector<PictureHolding> pictureHoldings(const engine::SdlRenderer& renderer);
// The few pictures held most beyond their use, as "name memory+device MB" for a label. With
// `against`, use is membership of that set (uid -> bytes) rather than of the live nodes'.
std::string heldBeyondUse(std::vector<PictureHolding> holdings,
                          const std::unordered_map<std::uint64_t, std::size_t>* against = nullptr,
                          std::size_t count = 4);
// The textures the live nodes use, as the census counts them: uid and bytes of each.
std::vector<std::pair<std::uint64_t, std::size_t>> texturesInUse();

}  // namespace bench
