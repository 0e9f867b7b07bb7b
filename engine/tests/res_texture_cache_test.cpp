/*
 * Checks how TextureCache shares, drops and reloads textures, and how their memory is counted.
 * Each test starts with two single-coloured pictures on disk and an empty cache. Where a lifetime
 * matters, the test drains the autorelease pool first, so that only the cache and the test's own
 * references decide whether a texture lives.
 */
#include <string>
#include <vector>

#include "engine/sprite.h"
#include "res_support.h"

namespace res {
namespace {

using engine::RefPtr;
using engine::Texture;
using engine::TextureCache;

// Width times height times four bytes per RGBA pixel.
constexpr std::size_t kBytes4x2 = 4 * 2 * 4;
constexpr std::size_t kBytes8x8 = 8 * 8 * 4;

class TextureCacheTest : public ResourceTest {
  protected:
    void SetUp() override {
        ResourceTest::SetUp();
        writePng(asset("small.png"), 4, 2, [](int, int) { return 0x112233ffu; });
        writePng(asset("large.png"), 8, 8, [](int, int) { return 0x445566ffu; });
        baseline_ = Texture::liveBytes();
    }
    static TextureCache& cache() { return TextureCache::instance(); }
    // Growth since SetUp, so textures alive before the test do not count. The difference is
    // unsigned and would wrap if the total fell below the baseline.
    std::size_t residentGrowth() const { return cache().residentBytes() - baseline_; }

  private:
    std::size_t baseline_ = 0;
};

TEST_F(TextureCacheTest, DecodesOnceAndKeysByTheGivenName) {
    Texture* first = cache().addImage("small.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->pixelsWide(), 4);
    EXPECT_EQ(first->pixelsHigh(), 2);
    EXPECT_EQ(sample(*first, 0, 0), 0x112233ffu);
    // The cache key is the name as given, while the source path is the resolved one.
    EXPECT_EQ(first->sourcePath(), asset("small.png"));
    EXPECT_EQ(cache().addImage("small.png"), first);
    EXPECT_EQ(cache().textureForKey("small.png"), first);
    EXPECT_EQ(cache().cachedBytes(), kBytes4x2);
}

TEST_F(TextureCacheTest, MissingOrUndecodableFileIsNullWithOneLineNamingIt) {
    writeText(asset("garbage.png"), "not a picture");
    for (const char* name : {"absent.png", "garbage.png"}) {
        SCOPED_TRACE(name);
        // A new capture for each name, so the count of one applies to each failure separately.
        LogCapture log;
        EXPECT_EQ(cache().addImage(name), nullptr);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(asset(name)), std::string::npos) << log.lines[0];
    }
    // A failed load leaves no entry behind.
    EXPECT_EQ(cache().cachedCount(), 0u);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesSomethingElseHolds) {
    RefPtr<engine::Sprite> shown = engine::Sprite::create("small.png");
    ASSERT_TRUE(shown);
    ASSERT_NE(cache().addImage("large.png"), nullptr);
    // Without this the pool could still hold large.png, and it would pass for a texture in use.
    drainPool();

    cache().removeUnusedTextures();
    EXPECT_NE(cache().textureForKey("small.png"), nullptr);
    EXPECT_EQ(cache().textureForKey("large.png"), nullptr);
    // Shows that large.png was really freed, not just dropped from the cache.
    EXPECT_EQ(residentGrowth(), kBytes4x2);
}

TEST_F(TextureCacheTest, ResidentBytesCountHeldTexturesTheCacheDropped) {
    RefPtr<Texture> held = cache().addImage("large.png");
    ASSERT_TRUE(held);
    cache().removeTextureForKey("large.png");
    // From here on held is the only reference, so the bytes are resident but no longer cached.
    drainPool();
    EXPECT_EQ(cache().cachedBytes(), 0u);
    EXPECT_EQ(residentGrowth(), kBytes8x8);

    held.reset();
    EXPECT_EQ(residentGrowth(), 0u);
}

void noteDeath(std::uint64_t uid, void* seen) {
    // The listener gets back the pointer it was registered with, here the test's vector.
    static_cast<std::vector<std::uint64_t>*>(seen)->push_back(uid);
}

TEST_F(TextureCacheTest, ListenersHearEachTextureDie) {
    std::vector<std::uint64_t> died;
    Texture::addDestroyListener(&noteDeath, &died);
    Texture* texture = cache().addImage("small.png");
    ASSERT_NE(texture, nullptr);
    // Read now, because the texture no longer exists once the cache has been emptied.
    const std::uint64_t uid = texture->uid();
    drainPool();
    cache().removeAllTextures();
    // The listener must go before died does, or a later texture's death would write into a
    // destroyed vector.
    Texture::removeDestroyListener(&noteDeath, &died);
    EXPECT_EQ(died, std::vector<std::uint64_t>{uid});
}

TEST_F(TextureCacheTest, ReloadPicksUpTheFileAndBumpsTheGeneration) {
    RefPtr<Texture> held = cache().addImage("small.png");
    ASSERT_TRUE(held);
    cache().removeAllTextures();  // held elsewhere still counts as alive
    const std::uint64_t generation = held->generation();
    writePng(asset("small.png"), 4, 2, [](int, int) { return 0xaabbccffu; });

    cache().reloadAllTextures();
    // The object stays the same and its pixels are replaced, so holders need no new pointer; the
    // higher generation tells them the content changed.
    EXPECT_GT(held->generation(), generation);
    EXPECT_EQ(sample(*held, 0, 0), 0xaabbccffu);
}

}  // namespace
}  // namespace res
