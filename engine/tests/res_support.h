/*
 * Shared helpers for the resource tests: they write pictures and text files, read pixels back, and
 * record log lines and drawn quads. ResourceTest points the engine's asset root at a fresh folder,
 * so a test writes a file through asset(name) and the engine then finds it by the bare name. The
 * log sink, the asset root and the caches are global, so each change made here is undone by a
 * destructor or by TearDown.
 */
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core_support.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

namespace res {

// Every log line written while it lives.
class LogCapture {
  public:
    LogCapture() {
        // Lines go only into this object, not on to the previous sink. The sink keeps a pointer to
        // it, so it must stay in place, and nested captures must end in reverse order.
        old_ = engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { engine::setLogSink(old_); }
    std::vector<std::string> lines;

  private:
    engine::LogSink old_;
};

// A picture whose every pixel is given by `colour(x, y)` (RGBA packed as 0xRRGGBBAA).
inline void writePng(const std::string& path, int w, int h,
                     const std::function<std::uint32_t(int, int)>& colour) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // A failed assertion here returns from this helper only; the calling test carries on.
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = colour(x, y);
            // Rows are stepped by pitch, which may be larger than w * 4.
            auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            // The format fixes the byte order in memory as R, G, B, A, so 0x112233ff is stored as
            // 11 22 33 ff.
            p[0] = std::uint8_t(c >> 24), p[1] = std::uint8_t(c >> 16);
            p[2] = std::uint8_t(c >> 8), p[3] = std::uint8_t(c);
        }
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

inline void writeText(const std::string& path, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before the caller loads it.
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string readText(const std::string& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pixel of `texture` under texture coordinate (u, v).
inline std::uint32_t sample(const engine::Texture& texture, float u, float v) {
    // Coordinates are cut down to whole pixels: on a 16 wide texture u = 0.22 gives 3.52, pixel 3.
    // Both must be at least 0 and below 1, since 1 would index past the last column or row.
    const int x = int(u * texture.pixelsWide()), y = int(v * texture.pixelsHigh());
    const std::uint8_t* p = &texture.pixels()[(std::size_t(y) * texture.pixelsWide() + x) * 4];
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Keeps the quads it is given.
class QuadLog : public engine::Renderer {
  public:
    void beginFrame(const engine::Viewport&) override {}
    void drawQuad(const engine::Quad& quad) override { quads.push_back(quad); }
    void endFrame() override {}
    std::vector<engine::Quad> quads;
};

// A case with its own asset folder, starting and ending with empty resource caches, and
// failing when anything it made outlives it.
class ResourceTest : public core::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        std::string pattern = ::testing::TempDir() + "res_XXXXXX";
        // mkdtemp writes the final name over the X's in the string's own buffer, so pattern holds
        // the real folder afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        oldRoot_ = engine::FileUtils::instance().assetRoot();
        engine::FileUtils::instance().setAssetRoot(dir_);
    }
    void TearDown() override {
        // The caches let go of their contents before the base class tears down, so that nothing
        // they hold still counts as alive then.
        engine::SpriteFrameCache::instance().removeSpriteFrames();
        engine::TextureCache::instance().removeAllTextures();
        engine::LabelBMFont::purgeCachedFonts();
        engine::FileUtils::instance().setAssetRoot(oldRoot_);
        CoreTest::TearDown();
    }
    std::string asset(const std::string& name) const { return dir_ + "/" + name; }
    // Drops the references the autorelease pool still holds, so that a test sees who else keeps an
    // object alive.
    static void drainPool() { engine::AutoreleasePool::instance().drain(); }

    std::string dir_;

  private:
    std::string oldRoot_;
};

}  // namespace res
