#pragma once

#include <map>
#include <string>

#include "engine/ref.h"
#include "engine/texture.h"

namespace engine {

// Textures by file name (as the game names them; resolved through FileUtils).
class TextureCache {
  public:
    static TextureCache& instance();

    // Returns the cached texture, loading it on first use. Null (and a log line) when the
    // file is missing or cannot be decoded. The cache keeps one reference.
    Texture* addImage(const std::string& name);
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
    // Same as Texture::liveBytes(): what is resident, cached or held elsewhere.
    std::size_t residentBytes() const;
    const std::map<std::string, RefPtr<Texture>>& entries() const { return textures_; }

  private:
    std::map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace engine
