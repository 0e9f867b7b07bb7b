#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

namespace detail {
class PictureJob;
}

// A picture: straight (not premultiplied) RGBA, 8 bits a channel, rows top to bottom.
// A picture from a file may be decoded on a worker thread: its size is known at once, its
// pixels when first asked for. Once a renderer holds its own copy, the memory copy may be
// let go (releasePixels) and is read again from the file if anyone asks for it.
class Texture : public Ref {
  public:
    // The largest side, in pixels, of a picture the engine takes from a file. Larger ones
    // are refused from their header, before any decoding. Only PNG, JPEG, GIF and BMP files
    // are decoded (their headers give the size first); a file named .png must be a PNG.
    static constexpr int kLargestSide = 4096;

    // Decodes a picture file now, through the backend's decoder (see platform_hooks.h). Null
    // on failure, with one log line naming the file and the reason.
    static Texture* createFromFile(const std::string& path);
    // A PNG is returned at once with the size its header gives, its decoding started on a
    // worker thread; other formats are decoded now, as by createFromFile. Null, with one log
    // line naming the file, when it cannot be read, is no picture the header or the decoder
    // recognises, or is larger than kLargestSide on a side. A PNG whose data turns out
    // damaged gets one log line when its pixels are first asked for, and stays transparent.
    static Texture* createDecodingLater(const std::string& path);
    // The size a picture file's header declares, read without decoding (false when it is
    // no picture the engine would decode): what decoding it would hold in memory.
    static bool sizeFromHeader(const std::string& path, int* width, int* height);
    static Texture* createFromPixels(int width, int height, std::vector<std::uint8_t> rgba);
    ~Texture() override;

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    Size contentSize() const { return Size(float(width_), float(height_)); }
    // The pixels (width × height × 4 bytes). Waits for a decode still running; reads a
    // released copy back from the file.
    const std::vector<std::uint8_t>& pixels() const;
    // Waits for the pixels; false (logged once) when the file's data did not decode.
    bool waitForPixels() const;
    // True when pixels() would return without decoding (no decode running, none released).
    bool pixelsAtHand() const;
    // True while a memory copy is held (decoded, or being decoded).
    bool holdsMemoryCopy() const { return !released_; }
    // True once the file's data was found damaged (the pixels are transparent).
    bool decodeFailed() const { return failed_; }
    // Lets the memory copy go, for a picture that can be read again from its file (others
    // keep theirs). For renderers that hold a copy of their own.
    void releasePixels() const;
    // The picture's size in memory, width × height × 4, whether its copy is held or not.
    std::size_t byteSize() const { return std::size_t(width_) * std::size_t(height_) * 4; }
    // Unique for the process lifetime; renderers key their device copies by it.
    std::uint64_t uid() const { return uid_; }
    // Bumped whenever the pixels change, so renderers know to upload again.
    std::uint64_t generation() const { return generation_; }
    const std::string& sourcePath() const { return path_; }

    // Decodes the source file again (after a device loss). False when it cannot.
    bool reload();

    // Bytes of pictures held for the process: memory copies (decoded or being decoded) of
    // every texture alive, cached or not, plus the device copies renderers report.
    static std::size_t liveBytes();
    static std::size_t memoryBytes();
    static std::size_t deviceBytes();
    static std::size_t liveCount();
    // Every texture alive now (for a census of what holds memory).
    static std::vector<RefPtr<Texture>> liveTextures();
    // How many times a released copy had to be read back from its file on the asking thread
    // (not ahead on a worker) since the process began: each one is a decode in a frame.
    static std::uint64_t readsOnDemand();
    // Renderers say how much their device copies take (positive on upload, negative when
    // freed).
    static void noteDeviceBytes(std::ptrdiff_t change);
    // Renderers register to hear when a texture dies, to free their device copy.
    using DestroyListener = void (*)(std::uint64_t uid, void* context);
    static void addDestroyListener(DestroyListener fn, void* context);
    static void removeDestroyListener(DestroyListener fn, void* context);

  private:
    Texture() = default;
    static Texture* adopt(Texture* texture);
    // Makes rgba_ hold the pixels: takes a finished decode, or reads a released copy.
    void bringPixels() const;

    int width_ = 0, height_ = 0;
    // Game-thread state behind a const interface: the copy comes and goes, the picture
    // stays the same.
    mutable std::vector<std::uint8_t> rgba_;
    mutable std::shared_ptr<detail::PictureJob> decoding_;
    mutable bool released_ = false;
    mutable bool failed_ = false;
    std::uint64_t uid_ = 0;
    std::uint64_t generation_ = 0;
    std::string path_;
};

}  // namespace engine
