// BMFont text descriptions: the parser, then a label laid out with a real page.
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/bmfont.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/ref.h"
#include "engine/texture_cache.h"
#include "fuzz_support.h"
#include "targets.h"

namespace pitcrew::fuzz {
namespace {

constexpr const char* kFont = "fuzz.fnt";
// Fonts in the corpus name this page; it is the game's real font page.
constexpr const char* kPage = "font.png";
// Digits, the time text's punctuation, a line break, two-byte and stray bytes.
const char* const kTexts[] = {"  48.125", "1:05.250\nRound 3", "You \xC3\xA9\xFF\x80", ""};

void prepare() {
    static const bool ready = [] {
        quietLog();
        const std::string page = scratchDir() + "/" + kPage;
        std::filesystem::remove(page);
        std::filesystem::create_symlink(assetDir() + "/QRN_Font.png", page);
        return true;
    }();
    (void)ready;
    engine::FileUtils::instance().setAssetRoot(scratchDir());
    static const engine::RefPtr<engine::Texture> page =
        engine::TextureCache::instance().addImage(kPage);
}

}  // namespace

void bitmapFont(const std::uint8_t* data, std::size_t size) {
    prepare();
    const std::string text(reinterpret_cast<const char*>(data), size);

    engine::BitmapFont font;
    std::string error;
    if (engine::parseBitmapFont(text, &font, &error)) {
        require(font.lineHeight > 0, "a font that parses has a positive line height");
        require(!font.pageFile.empty(), "a font that parses names its page");
    } else {
        require(!error.empty(), "a font that does not parse says why");
    }

    writeScratch(kFont, data, size);
    {
        engine::RefPtr<engine::LabelBMFont> label = engine::LabelBMFont::create("", kFont);
        if (label) {
            for (const char* t : kTexts) {
                label->setString(t);
                const engine::Size s = label->getContentSize();
                require(std::isfinite(s.width) && std::isfinite(s.height) && s.width >= 0 &&
                            s.height >= 0,
                        "a label's size is finite and at least zero");
            }
        }
    }
    engine::AutoreleasePool::instance().drain();
    engine::LabelBMFont::purgeCachedFonts();
    engine::TextureCache::instance().removeUnusedTextures();
}

}  // namespace pitcrew::fuzz
