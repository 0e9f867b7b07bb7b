#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/texture.h"

namespace engine {

// Textures by file name (as the game names them; resolved through FileUtils).
class TextureCache {
  public:
    static TextureCache& instance();

    // Returns the cached texture, loading it on first use. Null (and a log line) when the
    // file is missing, cannot be read or is too large (Texture::createDecodingLater: a PNG's
    // pixels are decoded on a worker thread and waited for when first drawn). The cache
    // keeps one reference.
    Texture* addImage(const std::string& name);
    // Starts decoding `names` now, on worker threads, for a screen (or a part of one) that
    // comes soon, so that its pictures are ready when it draws them; addImage then finds
    // them. Until asked for they are held apart from the cache (a name cached already too),
    // so purges of unused textures leave them; removeAllTextures drops them. A picture some
    // sprite still shows is taken as it is rather than decoded again.
    void preload(const std::vector<std::string>& names);
    std::size_t preloadedCount() const { return preloaded_.size(); }
    // How many times addImage had to start reading a file (found neither cached nor
    // preloaded) since the process began.
    std::uint64_t loadsOnDemand() const { return loadsOnDemand_; }
    Texture* textureForKey(const std::string& name) const;
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& name);
    void removeAllTextures();
    // Drops every texture that only the cache still holds.
    void removeUnusedTextures();
    // Re-decodes every texture alive in the process (device lost and rebuilt).
    void reloadAllTextures();

    std::size_t cachedCount() const { return textures_.size(); }
    std::size_t cachedBytes() const;
    // Same as Texture::liveBytes(): what is resident, cached, preloaded or held elsewhere,
    // in memory and on devices.
    std::size_t residentBytes() const;
    const std::map<std::string, RefPtr<Texture>>& entries() const { return textures_; }
    const std::map<std::string, RefPtr<Texture>>& preloaded() const { return preloaded_; }

  private:
    std::map<std::string, RefPtr<Texture>> textures_;
    std::map<std::string, RefPtr<Texture>> preloaded_;
    std::uint64_t loadsOnDemand_ = 0;
};

}  // namespace engine
