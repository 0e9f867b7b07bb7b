/*
 * Creates textures from files or raw pixels, brings their pixels to memory when asked, and keeps a
 * process-wide registry of the live ones with their byte totals. A picture's header is checked
 * before any decoding; a PNG may then be decoded by a worker while its size is already usable. New
 * textures pass through adopt, which numbers, registers and autoreleases them. pixels() and
 * waitForPixels() go through bringPixels, which takes the worker's result or reads a released
 * picture again. Whatever changes the memory a texture accounts for must also adjust the registry,
 * or the totals drift.
 */
#include "engine/texture.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <set>
#include <utility>

#include "engine/log.h"
#include "engine/platform_hooks.h"
#include "picture_size.h"
#include "picture_workers.h"
#include "texture_registry.h"

namespace engine {

namespace {

// Textures may be decoded off the game thread, so the registry is guarded.
struct Registry {
    // Guards all the fields below. It is not recursive, so code holding it must not call track()
    // or destroy a texture, since both lock it.
    std::mutex mutex;
    // Plain pointers that keep nothing alive; the destructor takes its own entry out.
    std::set<Texture*> live;
    std::size_t memoryBytes = 0;
    std::size_t deviceBytes = 0;
    std::vector<std::pair<Texture::DestroyListener, void*>> listeners;
};

Registry& registry() {
    // Never destroyed: textures held by other statics die after this file's statics would.
    static Registry* r = new Registry;
    return *r;
}

// Uids start at 1 and are not reused, so a destroy listener can tell a dead texture from a later
// one that happens to get the same address.
std::atomic<std::uint64_t> g_nextUid{1};
std::atomic<std::uint64_t> g_readsOnDemand{0};

// Shared by decode() and createDecodingLater(), which must report a missing decoder before any
// decode is tried.
constexpr const char* kNoDecoder =
    "no picture decoder is installed (a backend installs one at start-up, before the first "
    "picture: engine::setPictureDecoder, or installSdlResourceHooks)";

bool decode(const std::string& path, Picture* out, std::string* reason) {
    PictureDecoder* decoder = pictureDecoder();
    if (decoder == nullptr) {
        *reason = kNoDecoder;
        return false;
    }
    return decoder->decode(path, out, reason);
}

bool fitsTheLimit(int width, int height) {
    return width <= Texture::kLargestSide && height <= Texture::kLargestSide;
}

std::string tooLarge(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height) + " pixels, more than the " +
           std::to_string(Texture::kLargestSide) + " on a side the engine takes";
}

bool namedPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    // The cast matters: tolower is undefined for a negative char, which a byte of a non-ASCII name
    // can be.
    for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

// What the header says, checked before a byte is decoded: a file's declared size must be
// known and within the limit, or decoding it could take gigabytes first. Logs and returns
// false when the picture is refused.
bool headerAllows(const std::string& path, detail::PictureFormat* format, int* width, int* height) {
    std::string refusal;
    // The refusal stays empty only for a known size within the limit whose format does not
    // contradict a .png name. Other extensions are not held to their format: a BMP named "a.jpg"
    // passes.
    switch (detail::readPictureSize(path, format, width, height)) {
        case detail::PictureSize::Unreadable:
            refusal = "the file cannot be read";
            break;
        case detail::PictureSize::Unknown:
            refusal = namedPng(path) ? "not a PNG picture, although its name says so"
                                     : "not a PNG, JPEG, GIF or BMP picture with a readable "
                                       "size (only those are decoded)";
            break;
        case detail::PictureSize::Known:
            if (namedPng(path) && *format != detail::PictureFormat::Png)
                refusal = std::string("a ") + detail::formatName(*format) +
                          " picture, not a PNG as its name says";
            else if (!fitsTheLimit(*width, *height))
                refusal = tooLarge(*width, *height);
            break;
    }
    if (refusal.empty()) return true;
    log("cannot load image %s: %s", path.c_str(), refusal.c_str());
    return false;
}

// Adjusts the memory total by a signed amount and, for a new texture, registers it under the same
// lock, so no reader sees one without the other. With 1000 bytes counted, a change of -400 leaves
// 600.
void track(Texture* texture, std::ptrdiff_t memoryChange, bool add) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (add) r.live.insert(texture);
    r.memoryBytes = std::size_t(std::ptrdiff_t(r.memoryBytes) + memoryChange);
}

}  // namespace

Texture* Texture::createFromFile(const std::string& path) {
    int width = 0, height = 0;
    detail::PictureFormat format;
    if (!headerAllows(path, &format, &width, &height)) return nullptr;
    Picture decoded;
    std::string reason;
    if (!decode(path, &decoded, &reason)) {
        log("cannot load image %s: %s", path.c_str(), reason.c_str());
        return nullptr;
    }
    // Checked a second time on the decoder's own result, because outside PNG the decoded size may
    // differ from the header's.
    if (!fitsTheLimit(decoded.width, decoded.height)) {
        log("cannot load image %s: %s", path.c_str(),
            tooLarge(decoded.width, decoded.height).c_str());
        return nullptr;
    }
    // createFromPixels knows no file. Setting the path afterwards is what lets this texture be
    // released, reloaded and found by its path.
    Texture* texture = createFromPixels(decoded.width, decoded.height, std::move(decoded.rgba));
    texture->path_ = path;
    return texture;
}

Texture* Texture::createDecodingLater(const std::string& path) {
    int width = 0, height = 0;
    detail::PictureFormat format;
    if (!headerAllows(path, &format, &width, &height)) return nullptr;
    // Only a PNG's header is trusted to give the size its decoder makes; the others are
    // decoded now.
    if (format != detail::PictureFormat::Png) return createFromFile(path);
    // Its size is known from the header alone; without a decoder it would stay an empty
    // picture that nothing ever reports.
    if (pictureDecoder() == nullptr) {
        log("cannot load image %s: %s", path.c_str(), kNoDecoder);
        return nullptr;
    }
    Texture* texture = new Texture;
    texture->width_ = width;
    texture->height_ = height;
    texture->path_ = path;
    // The pixel buffer stays empty until bringPixels() takes the result, but adopt() counts its
    // full size at once, so taking it later needs no change to the total.
    texture->decoding_ = detail::decodeOnWorker(path);
    return adopt(texture);
}

bool Texture::sizeFromHeader(const std::string& path, int* width, int* height) {
    detail::PictureFormat format;
    return detail::readPictureSize(path, &format, width, height) == detail::PictureSize::Known;
}

Texture* Texture::createFromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    Texture* texture = new Texture;
    // A negative size becomes zero rather than reaching byteSize().
    texture->width_ = std::max(width, 0);
    texture->height_ = std::max(height, 0);
    // A short buffer would let renderers read past its end.
    rgba.resize(texture->byteSize());
    texture->rgba_ = std::move(rgba);
    return adopt(texture);
}

// The last step of every creation. The size must be set before it, because byteSize() is what gets
// counted, and the caller receives an autoreleased texture it has to retain to keep.
Texture* Texture::adopt(Texture* texture) {
    texture->uid_ = g_nextUid++;
    track(texture, std::ptrdiff_t(texture->byteSize()), true);
    texture->autorelease();
    return texture;
}

Texture::~Texture() {
    if (decoding_) decoding_->cancel();
    std::vector<std::pair<DestroyListener, void*>> listeners;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        r.live.erase(this);
        // A released texture's bytes were already taken off by releasePixels(); subtracting them
        // again would wrap the unsigned total.
        if (!released_) r.memoryBytes -= byteSize();
        listeners = r.listeners;
    }
    // Outside the lock: a listener may itself touch textures.
    for (const auto& [fn, context] : listeners) fn(uid_, context);
}

// Makes rgba_ valid from one of two sources: a decode handed to a worker, or the file of a texture
// whose pixels were released. With neither pending, the pixels are already here and nothing
// happens.
void Texture::bringPixels() const {
    Picture decoded;
    std::string reason;
    bool ok = false;
    if (decoding_) {
        ok = decoding_->take(&decoded, &reason);
        decoding_.reset();
    } else if (released_) {
        ++g_readsOnDemand;
        ok = decode(path_, &decoded, &reason);
        // The flag is cleared and the bytes counted even when the decode failed, since a
        // transparent buffer of the same size then takes the picture's place.
        released_ = false;
        track(const_cast<Texture*>(this), std::ptrdiff_t(byteSize()), false);
    } else {
        return;
    }
    // Sprites were laid out with the size known so far, so a picture that comes out at another
    // size is treated as failed rather than resizing the texture under them.
    if (ok && (decoded.width != width_ || decoded.height != height_)) {
        ok = false;
        reason = "decoded as " + std::to_string(decoded.width) + "x" +
                 std::to_string(decoded.height) + ", not the " + std::to_string(width_) + "x" +
                 std::to_string(height_) + " its header gave";
    }
    if (!ok) {
        if (!failed_) log("cannot load image %s: %s", path_.c_str(), reason.c_str());
        failed_ = true;
        // Transparent, at the size the sprites were laid out with.
        rgba_.assign(byteSize(), 0);
        return;
    }
    rgba_ = std::move(decoded.rgba);
    rgba_.resize(byteSize());
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    bringPixels();
    return rgba_;
}

// Returns false once a decode has failed. The texture still has its transparent pixels, and only a
// successful reload() clears the failure.
bool Texture::waitForPixels() const {
    bringPixels();
    return !failed_;
}

// Lets a caller check first whether pixels() would have to read the file again or meet an
// unfinished decode.
bool Texture::pixelsAtHand() const {
    return !released_ && (!decoding_ || decoding_->finished());
}

void Texture::releasePixels() const {
    // Only what can be read again may go; a failed picture stays as the transparent copy. A
    // decode still running is left to finish; a finished one nobody took is let go.
    if (path_.empty() || released_ || failed_) return;
    if (decoding_) {
        if (!decoding_->finished()) return;
        decoding_.reset();
    }
    // Swapping with an empty vector gives the storage back; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(rgba_);
    released_ = true;
    track(const_cast<Texture*>(this), -std::ptrdiff_t(byteSize()), false);
}

// Decodes before touching any member, so a failure leaves size, pixels and flags as they were.
// Unlike bringPixels(), it accepts a changed size.
bool Texture::reload() {
    if (path_.empty()) return false;
    Picture decoded;
    std::string reason;
    if (!decode(path_, &decoded, &reason)) {
        log("cannot reload image %s: %s", path_.c_str(), reason.c_str());
        return false;
    }
    if (decoding_) decoding_->cancel();
    decoding_.reset();
    // Only bytes still counted may be set off against the new size. Going from 400 to 1000 bytes
    // adds 600, but a released texture counted as nothing, so the full 1000 is added.
    const std::size_t before = released_ ? 0 : byteSize();
    width_ = decoded.width;
    height_ = decoded.height;
    rgba_ = std::move(decoded.rgba);
    rgba_.resize(byteSize());
    released_ = failed_ = false;
    track(this, std::ptrdiff_t(byteSize()) - std::ptrdiff_t(before), false);
    // Tells holders of a copy that the contents changed, which neither the uid nor the address
    // would show.
    ++generation_;
    return true;
}

std::size_t Texture::liveBytes() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.memoryBytes + r.deviceBytes;
}

std::size_t Texture::memoryBytes() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.memoryBytes;
}

std::size_t Texture::deviceBytes() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.deviceBytes;
}

// Takes a signed change, so one call serves both gaining and giving up device memory. Each amount
// added has to be taken off again, or liveBytes() stays too high.
void Texture::noteDeviceBytes(std::ptrdiff_t change) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.deviceBytes = std::size_t(std::ptrdiff_t(r.deviceBytes) + change);
}

std::vector<RefPtr<Texture>> Texture::liveTextures() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return {r.live.begin(), r.live.end()};
}

std::uint64_t Texture::readsOnDemand() {
    return g_readsOnDemand;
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
    // Function and context must both match. Every equal entry goes, so a listener added twice is
    // removed by one call.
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
    // Textures made from pixels have no file and are passed over without counting as failures. The
    // references end with the vector, when the lock is free for any destructor that then runs.
    for (const RefPtr<Texture>& t : textures)
        if (!t->sourcePath().empty() && !t->reload()) ++failed;
    return failed;
}

Texture* liveTextureFromFile(const std::string& path) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (Texture* t : r.live)
        if (t->sourcePath() == path && !t->decodeFailed()) return t;
    return nullptr;
}

}  // namespace detail

}  // namespace engine
