#include "engine/texture_cache.h"

#include <iterator>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "texture_registry.h"

namespace engine {

TextureCache& TextureCache::instance() {
    // Never destroyed: sprites freed during static destruction may still ask it.
    static TextureCache* cache = new TextureCache;
    return *cache;
}

namespace {

Texture* startLoading(const std::string& name) {
    const std::string path = FileUtils::instance().fullPath(name);
    if (!FileUtils::instance().exists(name)) {
        log("cannot load image %s: no such file", path.c_str());
        return nullptr;
    }
    return Texture::createDecodingLater(path);
}

}  // namespace

Texture* TextureCache::addImage(const std::string& name) {
    auto early = preloaded_.find(name);
    if (early != preloaded_.end()) {
        // The cache's own entry, when it still has one, is the same picture.
        if (!textureForKey(name)) textures_[name] = early->second;
        preloaded_.erase(early);
    }
    if (Texture* cached = textureForKey(name)) return cached;
    ++loadsOnDemand_;
    Texture* texture = startLoading(name);
    if (texture) textures_[name] = texture;
    return texture;
}

void TextureCache::preload(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (preloaded_.count(name)) continue;
        // Held here too, so a purge of the cache before it is asked for does not drop it.
        Texture* texture = textureForKey(name);
        if (!texture) texture = detail::liveTextureFromFile(FileUtils::instance().fullPath(name));
        // Its memory copy may have gone: a renderer that let it go holds it on the device and
        // makes any new copy from there, so it is not decoded again.
        if (!texture) texture = startLoading(name);
        if (texture) preloaded_[name] = texture;
    }
}

Texture* TextureCache::textureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture* texture) {
    for (auto it = textures_.begin(); it != textures_.end();)
        it = it->second.get() == texture ? textures_.erase(it) : std::next(it);
}

void TextureCache::removeTextureForKey(const std::string& name) {
    textures_.erase(name);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    preloaded_.clear();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();)
        it = it->second->referenceCount() == 1 ? textures_.erase(it) : std::next(it);
}

void TextureCache::reloadAllTextures() {
    // Each failure is logged by the texture itself; it keeps its old pixels.
    detail::reloadLiveTextures();
}

std::size_t TextureCache::cachedBytes() const {
    std::size_t bytes = 0;
    for (const auto& entry : textures_) bytes += entry.second->byteSize();
    return bytes;
}

std::size_t TextureCache::residentBytes() const {
    return Texture::liveBytes();
}

}  // namespace engine
