#include "engine/texture.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <utility>

#include "engine/log.h"
#include "engine/platform_hooks.h"
#include "texture_registry.h"

namespace engine {

namespace {

// Textures may be decoded off the game thread, so the registry is guarded.
struct Registry {
    std::mutex mutex;
    std::set<Texture*> live;
    std::size_t bytes = 0;
    std::vector<std::pair<Texture::DestroyListener, void*>> listeners;
};

Registry& registry() {
    // Never destroyed: textures held by other statics die after this file's statics would.
    static Registry* r = new Registry;
    return *r;
}

std::atomic<std::uint64_t> g_nextUid{1};

bool decode(const std::string& path, Picture* out, std::string* reason) {
    PictureDecoder* decoder = pictureDecoder();
    if (decoder == nullptr) {
        *reason = "no picture decoder is installed";
        return false;
    }
    return decoder->decode(path, out, reason);
}

void track(Texture* texture, std::size_t oldBytes, std::size_t newBytes, bool add) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (add) r.live.insert(texture);
    r.bytes = r.bytes - oldBytes + newBytes;
}

}  // namespace

Texture* Texture::createFromFile(const std::string& path) {
    Picture decoded;
    std::string reason;
    if (!decode(path, &decoded, &reason)) {
        log("cannot load image %s: %s", path.c_str(), reason.c_str());
        return nullptr;
    }
    Texture* texture = createFromPixels(decoded.width, decoded.height, std::move(decoded.rgba));
    texture->path_ = path;
    return texture;
}

Texture* Texture::createFromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    Texture* texture = new Texture;
    texture->width_ = std::max(width, 0);
    texture->height_ = std::max(height, 0);
    // A short buffer would let renderers read past its end.
    rgba.resize(std::size_t(texture->width_) * std::size_t(texture->height_) * 4);
    texture->rgba_ = std::move(rgba);
    texture->uid_ = g_nextUid++;
    track(texture, 0, texture->rgba_.size(), true);
    texture->autorelease();
    return texture;
}

Texture::~Texture() {
    std::vector<std::pair<DestroyListener, void*>> listeners;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        r.live.erase(this);
        r.bytes -= rgba_.size();
        listeners = r.listeners;
    }
    // Outside the lock: a listener may itself touch textures.
    for (const auto& [fn, context] : listeners) fn(uid_, context);
}

bool Texture::reload() {
    if (path_.empty()) return false;
    Picture decoded;
    std::string reason;
    if (!decode(path_, &decoded, &reason)) {
        log("cannot reload image %s: %s", path_.c_str(), reason.c_str());
        return false;
    }
    track(this, rgba_.size(), decoded.rgba.size(), false);
    width_ = decoded.width;
    height_ = decoded.height;
    rgba_ = std::move(decoded.rgba);
    ++generation_;
    return true;
}

std::size_t Texture::liveBytes() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.bytes;
}

std::size_t Texture::liveCount() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.live.size();
}

void Texture::addDestroyListener(DestroyListener fn, void* context) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.listeners.emplace_back(fn, context);
}

void Texture::removeDestroyListener(DestroyListener fn, void* context) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto& v = r.listeners;
    v.erase(std::remove(v.begin(), v.end(), std::make_pair(fn, context)), v.end());
}

namespace detail {

std::size_t reloadLiveTextures() {
    // Hold every texture while decoding, so none dies under us and the lock is free.
    std::vector<RefPtr<Texture>> textures;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        textures.assign(r.live.begin(), r.live.end());
    }
    std::size_t failed = 0;
    for (const RefPtr<Texture>& t : textures)
        if (!t->sourcePath().empty() && !t->reload()) ++failed;
    return failed;
}

}  // namespace detail

}  // namespace engine
