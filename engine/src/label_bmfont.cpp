#include <algorithm>
#include <map>
#include <vector>

#include "engine/bmfont.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/text_clusters.h"
#include "engine/texture_cache.h"

namespace engine {

namespace {

// A missing space glyph still has to separate words.
constexpr float kSpaceAdvancePerLineHeight = 0.25f;
constexpr std::uint32_t kSpace = 0x20;
// What a character the font lacks is drawn as: the font's replacement glyph, else '?'.
constexpr std::uint32_t kReplacement = 0xFFFD;
constexpr std::uint32_t kQuestionMark = '?';
constexpr std::uint32_t kEllipsis = 0x2026;

// Allocated once and not destroyed at exit, so it stays usable while other statics are torn down.
std::map<std::string, std::shared_ptr<const BitmapFont>>& fontCache() {
    static auto* cache = new std::map<std::string, std::shared_ptr<const BitmapFont>>;
    return *cache;
}

// A page named without a leading slash is looked up beside its font: "fonts/big.fnt" naming
// "big.png" gives "fonts/big.png".
std::string pageNameFor(const std::string& fntFile, const std::string& pageFile) {
    if (!pageFile.empty() && pageFile.front() == '/') return pageFile;
    const std::size_t slash = fntFile.rfind('/');
    return slash == std::string::npos ? pageFile : fntFile.substr(0, slash + 1) + pageFile;
}

bool insidePage(const Rect& r, const Texture& page) {
    return r.minX() >= 0 && r.minY() >= 0 && r.maxX() <= page.pixelsWide() &&
           r.maxY() <= page.pixelsHigh();
}

// Returns null on failure and caches successes alone, so a file that failed is tried and logged
// again at the next request.
std::shared_ptr<const BitmapFont> loadFont(const std::string& fntFile) {
    auto& cache = fontCache();
    if (auto it = cache.find(fntFile); it != cache.end()) return it->second;

    const std::string path = FileUtils::instance().fullPath(fntFile);
    const std::optional<std::string> text = FileUtils::instance().readText(fntFile);
    if (!text) {
        log("bitmap font %s: cannot read the file", path.c_str());
        return nullptr;
    }
    auto font = std::make_shared<BitmapFont>();
    std::string error;
    if (!parseBitmapFont(*text, font.get(), &error)) {
        log("bitmap font %s: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    font->pageFile = pageNameFor(fntFile, font->pageFile);
    if (!FileUtils::instance().exists(font->pageFile)) {
        log("bitmap font %s: its page %s is missing", path.c_str(),
            FileUtils::instance().fullPath(font->pageFile).c_str());
        return nullptr;
    }
    Texture* page = TextureCache::instance().addImage(font->pageFile);
    if (!page) return nullptr;  // the cache said why

    std::string outside;
    // erase() hands back the next entry, so the iterator is advanced by hand just for kept glyphs.
    // A dropped one is later treated like a character the font lacks.
    for (auto it = font->chars.begin(); it != font->chars.end();) {
        if (insidePage(it->second.source, *page)) {
            ++it;
            continue;
        }
        outside += (outside.empty() ? "" : ", ") + std::to_string(it->first);
        it = font->chars.erase(it);
    }
    if (!outside.empty())
        log("bitmap font %s: glyphs outside the %dx%d page left out: %s", path.c_str(),
            page->pixelsWide(), page->pixelsHigh(), outside.c_str());
    cache[fntFile] = font;
    return font;
}

// Null means a blank gap to walkText: either a space without a glyph, or a font that has no
// substitute either.
const BitmapFont::Char* glyphFor(const BitmapFont& font, std::uint32_t code) {
    if (const BitmapFont::Char* c = font.find(code)) return c;
    if (code == kSpace) return nullptr;
    if (const BitmapFont::Char* c = font.find(kReplacement)) return c;
    return font.find(kQuestionMark);
}

bool isControl(std::uint32_t code) {
    return code < kSpace || code == 0x7F;
}

// A font of whole letters seldom has combining accents; the spacing form of the commonest,
// drawn over the letter, stands in for each.
std::uint32_t spacingFormOf(std::uint32_t mark) {
    switch (mark) {
        case 0x0300:
            return 0x0060;  // grave
        case 0x0301:
            return 0x00B4;  // acute
        case 0x0302:
            return 0x005E;  // circumflex
        case 0x0303:
            return 0x007E;  // tilde
        case 0x0304:
            return 0x00AF;  // macron
        case 0x0308:
            return 0x00A8;  // diaeresis
        case 0x030A:
            return 0x00B0;  // ring
        case 0x0327:
            return 0x00B8;  // cedilla
        default:
            return 0;
    }
}

bool isMarkBelow(std::uint32_t mark) {
    return mark >= 0x0316 && mark <= 0x0333 && mark != 0x031A && mark != 0x031B;
}

// The glyph a combining mark is drawn with: its own, else its spacing form; none when the
// font has neither (the mark is then left out rather than drawn as a box beside its letter).
const BitmapFont::Char* markGlyphFor(const BitmapFont& font, std::uint32_t mark) {
    if (const BitmapFont::Char* c = font.find(mark)) return c;
    const std::uint32_t spacing = spacingFormOf(mark);
    return spacing ? font.find(spacing) : nullptr;
}

}  // namespace

namespace {
// The text's extent as drawn: its widest line's advance and its line count. `place` is called
// with each glyph that has a picture and its top-left corner, in y-down line coordinates.
struct TextExtent {
    float widest = 0;
    int lines = 1;
};
template <typename Place>
TextExtent walkText(const BitmapFont& font, const std::string& text, Place place) {
    TextExtent extent;
    float pen = 0;
    int line = 0;
    std::uint32_t previous = 0;
    // The last glyph drawn on this line and where: combining marks go over it.
    const BitmapFont::Char* base = nullptr;
    Vec2 baseAt;
    std::size_t clusterStop = 0;  // where the character being drawn ends
    for (std::size_t i = 0; i < text.size();) {
        const bool startsCharacter = i >= clusterStop;
        if (startsCharacter) clusterStop = clusterEnd(text, i);
        const std::uint32_t code = nextCodePoint(text, &i);
        if (code == '\n') {
            extent.widest = std::max(extent.widest, pen);
            pen = 0;
            ++line;
            previous = 0;
            base = nullptr;
            continue;
        }
        const float top = float(line) * font.lineHeight;
        if (!startsCharacter) {
            // The rest of a character: an accent over its letter; an emoji's skin tone or
            // joined parts are not drawn apart, so a character the font lacks is one box.
            if (!isCombiningMark(code) || !base) continue;
            // Centred on its letter; an accent above sits clear of the letter's top, so a
            // capital's accent is not drawn into it.
            if (const BitmapFont::Char* m = markGlyphFor(font, code)) {
                const float x = baseAt.x + (base->source.size.width - m->source.size.width) / 2;
                float y = top + m->yOffset;
                if (!isMarkBelow(code)) {
                    const float gap = font.lineHeight * 0.04f;
                    y = std::min(y, baseAt.y - m->source.size.height - gap);
                }
                if (m->source.size.width > 0 && m->source.size.height > 0) place(*m, Vec2(x, y));
            }
            continue;
        }
        const BitmapFont::Char* c = glyphFor(font, code);
        if (!c) {
            pen += font.lineHeight * kSpaceAdvancePerLineHeight;
            previous = 0;
            base = nullptr;
            continue;
        }
        if (previous) pen += font.kerningBetween(previous, code);
        base = c;
        baseAt = Vec2(pen + c->xOffset, top + c->yOffset);
        if (c->source.size.width > 0 && c->source.size.height > 0) place(*c, baseAt);
        pen += c->xAdvance;
        previous = code;
    }
    extent.widest = std::max(extent.widest, pen);
    extent.lines = line + 1;
    return extent;
}
}  // namespace

float LabelBMFont::advanceOf(const std::string& line) const {
    return walkText(*font_, line, [](const BitmapFont::Char&, Vec2) {}).widest;
}

std::string LabelBMFont::fitToOneLine(const std::string& text) const {
    // Line breaks and other control characters become spaces: one line, never two.
    std::string line;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t from = i;
        const std::uint32_t code = nextCodePoint(text, &i);
        if (isControl(code))
            line += ' ';
        else
            line.append(text, from, i - from);
    }
    // A cut falls between whole characters (a letter and its accents, an emoji and its skin
    // tone), never inside one.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < line.size(); i = clusterEnd(line, i)) starts.push_back(i);
    if (advanceOf(line) <= maxLineWidth_) return line;
    const std::string ellipsis = font_->find(kEllipsis) ? "\u2026" : "...";
    for (std::size_t keep = starts.size(); keep-- > 0;) {
        std::string cut = line.substr(0, starts[keep]);
        while (!cut.empty() && cut.back() == ' ') cut.pop_back();
        if (advanceOf(cut + ellipsis) <= maxLineWidth_) return cut + ellipsis;
    }
    return ellipsis;
}

void LabelBMFont::setMaxLineWidth(float width) {
    maxLineWidth_ = width;
    layout();
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile) {
    std::shared_ptr<const BitmapFont> font = loadFont(fntFile);
    if (!font) return nullptr;
    // The cache may have been emptied since the font was parsed.
    Texture* page = TextureCache::instance().addImage(font->pageFile);
    if (!page) return nullptr;
    LabelBMFont* label = createAndInit(new LabelBMFont());
    // layout() dereferences font_, so it is set before the text.
    label->font_ = std::move(font);
    label->page_ = page;
    label->setString(text);
    return label;
}

// Labels share ownership of their font, so existing ones are unaffected; later requests parse the
// file again.
void LabelBMFont::purgeCachedFonts() {
    fontCache().clear();
}

void LabelBMFont::setString(const std::string& text) {
    text_ = text;
    layout();
}

void LabelBMFont::layout() {
    glyphs_.clear();
    const BitmapFont& font = *font_;
    shown_ = maxLineWidth_ > 0 ? fitToOneLine(text_) : text_;
    // First pass in y-down line coordinates; flipped once the height is known.
    const TextExtent extent = walkText(font, shown_, [&](const BitmapFont::Char& c, Vec2 at) {
        glyphs_.push_back({c.source, Rect(at.x, at.y, c.source.size.width, c.source.size.height)});
    });
    const float widest = extent.widest;
    const int line = extent.lines - 1;
    const float height = font.lineHeight * float(line + 1);
    for (Glyph& g : glyphs_) g.dest.origin.y = height - g.dest.origin.y - g.dest.size.height;
    setContentSize(Size(widest, height));
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& nodeToWorld,
                       std::uint8_t opacity) {
    if (!page_ || page_->pixelsWide() <= 0 || page_->pixelsHigh() <= 0) return;
    const float pw = float(page_->pixelsWide()), ph = float(page_->pixelsHigh());
    const Color3B& c = getColor();
    Quad quad;
    quad.texture = page_.get();
    quad.color = Color4B(c.r, c.g, c.b, opacity);
    for (const Glyph& g : glyphs_) {
        const float u0 = g.source.minX() / pw, u1 = g.source.maxX() / pw;
        const float v0 = g.source.minY() / ph, v1 = g.source.maxY() / ph;
        const Vec2 bl = nodeToWorld.apply(Vec2(g.dest.minX(), g.dest.minY()));
        const Vec2 br = nodeToWorld.apply(Vec2(g.dest.maxX(), g.dest.minY()));
        const Vec2 tl = nodeToWorld.apply(Vec2(g.dest.minX(), g.dest.maxY()));
        const Vec2 tr = nodeToWorld.apply(Vec2(g.dest.maxX(), g.dest.maxY()));
        // The page's rows run downwards while node space runs upwards, so bottom corners take v1,
        // the larger v.
        quad.corners[0] = Vertex{bl.x, bl.y, u0, v1};
        quad.corners[1] = Vertex{br.x, br.y, u1, v1};
        quad.corners[2] = Vertex{tl.x, tl.y, u0, v0};
        quad.corners[3] = Vertex{tr.x, tr.y, u1, v0};
        renderer.drawQuad(quad);
    }
}

}  // namespace engine
