#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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
};

// Walks the running scene and the one waiting to take over. A node uses a texture when it
// holds it as its picture (sprites, system-font labels) or draws from it (bitmap-font pages,
// any other node's quads); hidden nodes count, since they keep their pictures. Each texture
// counts once.
TextureCensus takeTextureCensus();
// The textures the live nodes use, as the census counts them: uid and bytes of each.
std::vector<std::pair<std::uint64_t, std::size_t>> texturesInUse();

}  // namespace bench
