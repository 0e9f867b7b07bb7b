#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

// Decoded pixels, straight (not premultiplied) RGBA, 8 bits a channel, rows top to bottom.
// The pixels stay in memory so any renderer (window, off-screen shot) can upload them and a
// lost device can be rebuilt without going back to disk.
class Texture : public Ref {
public:
    // Decodes a picture file through the backend's decoder (see platform_hooks.h). Null on failure,
    // with one log line naming the file and the reason.
    static Texture* createFromFile(const std::string& path);
    static Texture* createFromPixels(int width, int height, std::vector<std::uint8_t> rgba);
    ~Texture() override;

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    Size contentSize() const { return Size(float(width_), float(height_)); }
    const std::vector<std::uint8_t>& pixels() const { return rgba_; }
    std::size_t byteSize() const { return rgba_.size(); }
    // Unique for the process lifetime; renderers key their device copies by it.
    std::uint64_t uid() const { return uid_; }
    // Bumped whenever the pixels change, so renderers know to upload again.
    std::uint64_t generation() const { return generation_; }
    const std::string& sourcePath() const { return path_; }

    // Decodes the source file again (after a device loss). False when it cannot.
    bool reload();

    // Bytes of every texture alive in the process, cached or not.
    static std::size_t liveBytes();
    static std::size_t liveCount();
    // Renderers register to hear when a texture dies, to free their device copy.
    using DestroyListener = void (*)(std::uint64_t uid, void* context);
    static void addDestroyListener(DestroyListener fn, void* context);
    static void removeDestroyListener(DestroyListener fn, void* context);

private:
    Texture() = default;
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> rgba_;
    std::uint64_t uid_ = 0;
    std::uint64_t generation_ = 0;
    std::string path_;
};

}  // namespace engine
