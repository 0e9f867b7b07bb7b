/*
 * Draws a scene's pictures and texts in list order through an SDL renderer, out of caches of
 * decoded files, textures and fonts. prepare() has to see a frame before draw() does: it fills the
 * picture and font caches, and draw() looks pictures up under the same key and skips those it does
 * not find. Text textures are made inside draw() when missing and dropped at the end of a draw
 * that did not use them. Pictures shown as stored share one texture per file, while the others own
 * a copy, and that difference decides who destroys a texture.
 */
#include "baseline/competent_drawer.h"

#include <SDL_image.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace baseline {

namespace {

// Rounds the two edges rather than the size, so boxes that touch still touch afterwards. With x
// 0.4 and w 10.2 the edges become 0 and 11; a neighbour starting at 10.6 also starts at 11,
// leaving no gap or overlap.
SDL_Rect rounded(const SDL_FRect& r) {
    const int x0 = int(std::lround(r.x)), y0 = int(std::lround(r.y));
    const int x1 = int(std::lround(r.x + r.w)), y1 = int(std::lround(r.y + r.h));
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// Needs a region inside the surface, which loadPicture() ensures by clipping first. In RGBA32 the
// alpha is the fourth byte of a pixel in memory on either byte order, hence the + 3.
bool regionOpaque(const SDL_Surface* rgba, const SDL_Rect& r) {
    for (int y = r.y; y < r.y + r.h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + std::size_t(y) * rgba->pitch;
        for (int x = r.x; x < r.x + r.w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}

// Quarter turns clockwise for an angle that is a whole number of them, else -1.
int quarterTurns(double angle) {
    const double q = angle / 90;
    const long whole = std::lround(q);
    // The tolerance is in quarters, about 0.009 degrees, and absorbs rounding in computed angles.
    if (std::fabs(q - double(whole)) > 1e-4) return -1;
    // The remainder of a negative number is negative in C++, so 4 is added before the second one:
    // -90 gives -1, then 3; 450 gives 5, then 1.
    return int(((whole % 4) + 4) % 4);
}

// The picture as it will stand on the screen, made once: a region stored turned in its sheet
// made upright, then mirrored, then turned `turns` quarters clockwise.
SDL_Surface* shownCopy(const SDL_Surface* rgba, const SDL_Rect& r, bool storedTurned, bool flipX,
                       bool flipY, int turns) {
    // The sizes swap once if the region is stored turned, and again below if the turn is odd. The
    // caller owns the returned surface and frees it.
    const int w = storedTurned ? r.h : r.w, h = storedTurned ? r.w : r.h;  // upright
    const int outW = turns % 2 ? h : w, outH = turns % 2 ? w : h;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    const auto* page = static_cast<const Uint32*>(rgba->pixels);
    const std::size_t pageStride = std::size_t(rgba->pitch / 4);
    // Works backwards from each output pixel to its source, so no output pixel is left unset. The
    // steps are undone in reverse order: the turn first, then the mirroring, then the stored turn.
    for (int y = 0; y < outH; ++y) {
        auto* dst = static_cast<Uint32*>(out->pixels) + std::size_t(y) * (out->pitch / 4);
        for (int x = 0; x < outW; ++x) {
            int ux = x, uy = y;  // the point of the mirrored upright picture shown here
            // For a 3x2 picture turned once the output is 2x3, and its top right pixel (1, 0)
            // reads ux = 0, uy = 2 - 1 - 1 = 0: the upright top left, as a clockwise turn
            // requires.
            if (turns == 1) ux = y, uy = h - 1 - x;
            if (turns == 2) ux = w - 1 - x, uy = h - 1 - y;
            if (turns == 3) ux = w - 1 - y, uy = x;
            if (flipX) ux = w - 1 - ux;
            if (flipY) uy = h - 1 - uy;
            // A region stored turned clockwise has the upright top left at its top right, so going
            // down the upright picture means going left in the sheet, and going right means going
            // down.
            const int px = storedTurned ? r.x + r.w - 1 - uy : r.x + ux;
            const int py = storedTurned ? r.y + ux : r.y + uy;
            dst[x] = page[std::size_t(py) * pageStride + std::size_t(px)];
        }
    }
    return out;
}

// Where a picture turned by whole quarters lands: its own box turned about its centre.
SDL_FRect turnedDest(const SDL_FRect& d, int turns) {
    if (turns % 2 == 0) return d;
    const float cx = d.x + d.w / 2, cy = d.y + d.h / 2;
    return SDL_FRect{cx - d.h / 2, cy - d.w / 2, d.h, d.w};
}

}  // namespace

namespace {

// Asks fontconfig for the nearest match, so an unknown family usually gives some substitute font;
// an empty result means that no file was found. The static makes the initialisation run once per
// process.
std::string fontFile(const std::string& family) {
    static const bool ready = FcInit() == FcTrue;
    if (!ready) return "";
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern) return "";
    // Both substitutions must come before FcFontMatch, which expects a pattern already completed
    // by the configuration and the defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::string file;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
        file = reinterpret_cast<const char*>(path);
    // The path points into the match, so it had to be copied into `file` before this.
    if (match) FcPatternDestroy(match);
    return file;
}

}  // namespace

CompetentDrawer::CompetentDrawer(SDL_Renderer* renderer, Uint32 screenFormat)
    : renderer_(renderer), format_(screenFormat) {
    // Pictures and text are converted to this format, and one without alpha would lose their
    // transparency.
    if (!SDL_ISPIXELFORMAT_ALPHA(format_)) format_ = SDL_PIXELFORMAT_ARGB8888;
}

// The renderer must still exist here, since the textures belong to it. A page may be shared by
// many pictures, so it is destroyed once through pages_ and skipped in the picture loop.
CompetentDrawer::~CompetentDrawer() {
    for (auto& [key, text] : texts_) SDL_DestroyTexture(text.texture);
    for (auto& [key, picture] : pictures_)
        if (picture.own) SDL_DestroyTexture(picture.texture);
    for (auto& [name, page] : pages_) SDL_DestroyTexture(page);
    for (auto& [name, surface] : files_) SDL_FreeSurface(surface);
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
}

// The last key field packs the stored turn in bit 0, the mirrorings in bits 1 and 2, and the
// quarter turns from bit 3 up. Stored turned, flipY and 90 degrees give 1 + 4 + 8 = 13, which
// loadPicture() unpacks again.
CompetentDrawer::PictureKey CompetentDrawer::pictureKey(const Placement& p) {
    const int turns = quarterTurns(p.angle);
    // Pictures turned by whole quarters or mirrored get a copy that stands as shown; one
    // stored turned at another angle gets an upright copy, which SDL turns.
    int shape = -1;
    if (turns >= 0 && (p.storedTurned || p.flipX || p.flipY || turns > 0))
        shape = (p.storedTurned ? 1 : 0) | (p.flipX ? 2 : 0) | (p.flipY ? 4 : 0) | (turns << 3);
    else if (p.storedTurned)
        shape = 1;
    // The source goes in as given, not as clipped to the file, so draw() arrives at the same key
    // without needing the file.
    return {p.file, p.source.x, p.source.y, p.source.w, p.source.h, shape};
}

// Opacity is left out of the key because draw() applies it as alpha modulation: a fading text
// keeps its texture, while a new colour needs a new one.
CompetentDrawer::TextKey CompetentDrawer::textKey(const Placement& p) {
    return {p.file, p.points, p.text, p.tint.r, p.tint.g, p.tint.b};
}

// The surface stays owned by files_. A failed load is not remembered, so the next request tries
// the file again.
SDL_Surface* CompetentDrawer::file(const std::string& path) {
    if (auto it = files_.find(path); it != files_.end()) return it->second;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    SDL_Surface* rgba =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!rgba) {
        std::fprintf(stderr, "baseline: cannot load %s: %s\n", path.c_str(), SDL_GetError());
        return nullptr;
    }
    files_[path] = rgba;
    return rgba;
}

bool CompetentDrawer::loadPicture(const Placement& p) {
    const PictureKey key = pictureKey(p);
    if (pictures_.count(key)) return true;
    SDL_Surface* rgba = file(p.file);
    if (!rgba) return false;
    SDL_Rect r = p.source;
    SDL_Rect whole{0, 0, rgba->w, rgba->h};
    // Clips the source to the file, so later pixel reads stay in bounds; a source wholly outside
    // counts as a failure.
    if (!SDL_IntersectRect(&r, &whole, &r)) return false;
    Picture picture;
    // Checked on the stored region, since turning and mirroring move pixels without changing their
    // alpha.
    picture.opaque = regionOpaque(rgba, r);
    const int shape = std::get<5>(key);
    picture.turns = shape < 0 ? 0 : shape >> 3;
    SDL_Surface* own =
        shape < 0 ? nullptr : shownCopy(rgba, r, shape & 1, shape & 2, shape & 4, picture.turns);
    // Without its copy the picture must fail here: going on would draw it from the page, standing
    // the wrong way.
    if (shape >= 0 && !own) return false;
    // The lookup creates a null entry for a new file, which stands for "no page yet" until a
    // picture shown as stored uploads one.
    SDL_Texture*& page = pages_[p.file];
    SDL_Surface* source = own ? own : rgba;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(source, format_, 0);
    SDL_Texture* texture =
        own || !page ? (converted ? SDL_CreateTextureFromSurface(renderer_, converted) : nullptr)
                     : page;
    if (converted) SDL_FreeSurface(converted);
    // A copy is used whole, while a page holds the entire file and needs the region picked out.
    picture.source = own ? SDL_Rect{0, 0, own->w, own->h} : r;
    picture.own = own != nullptr;
    if (own) SDL_FreeSurface(own);
    if (!texture) {
        std::fprintf(stderr, "baseline: cannot upload %s: %s\n", p.file.c_str(), SDL_GetError());
        return false;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    if (!picture.own) page = texture;
    picture.texture = texture;
    pictures_[key] = picture;
    return true;
}

// A font that cannot be opened is cached as null, so it is searched for and reported once per
// family and size.
TTF_Font* CompetentDrawer::font(const std::string& family, int points) {
    const auto key = std::make_pair(family, points);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    const std::string path = fontFile(family);
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), points);
    if (!f) std::fprintf(stderr, "baseline: no font for %s\n", family.c_str());
    fonts_[key] = f;
    return f;
}

// The pointer leads into texts_, whose nodes do not move, and holds until draw() erases the entry.
// Setting `used` is what carries the entry past that sweep.
const CompetentDrawer::Text* CompetentDrawer::text(const Placement& p) {
    const TextKey key = textKey(p);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.used = true;
        return &it->second;
    }
    TTF_Font* f = font(p.file, p.points);
    if (!f) return nullptr;
    const SDL_Color color{p.tint.r, p.tint.g, p.tint.b, 255};
    // The wrapped call with width 0 breaks lines at newlines alone.
    SDL_Surface* rendered = p.text.find('\n') == std::string::npos
                                ? TTF_RenderUTF8_Blended(f, p.text.c_str(), color)
                                : TTF_RenderUTF8_Blended_Wrapped(f, p.text.c_str(), color, 0);
    SDL_Surface* converted = rendered ? SDL_ConvertSurfaceFormat(rendered, format_, 0) : nullptr;
    if (rendered) SDL_FreeSurface(rendered);
    if (!converted) return nullptr;
    Text t;
    t.texture = SDL_CreateTextureFromSurface(renderer_, converted);
    t.width = converted->w;
    t.height = converted->h;
    t.used = true;
    SDL_FreeSurface(converted);
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    return &(texts_[key] = t);
}

// Text gets its font checked here but no texture, which text() renders during draw().
bool CompetentDrawer::prepare(const SceneFrame& frame) {
    bool ok = true;
    for (const Placement& p : frame.placements) {
        if (p.text.empty()) {
            // loadPicture() stands first so that one failure does not short-circuit the loading of
            // the remaining pictures.
            ok = loadPicture(p) && ok;
        } else if (!font(p.file, p.points)) {
            ok = false;
        }
    }
    return ok;
}

// True only if drawing the picture replaces the whole screen, which makes the clear needless. A
// picture that was not loaded gives false, because draw() will skip it.
bool CompetentDrawer::coversScreen(const Placement& p, const SceneFrame& frame) const {
    if (!p.text.empty() || p.angle != 0 || p.tint.a != 255) return false;
    auto it = pictures_.find(pictureKey(p));
    if (it == pictures_.end() || !it->second.opaque) return false;
    const SDL_Rect d = rounded(p.dest);
    return d.x <= 0 && d.y <= 0 && d.x + d.w >= frame.width && d.y + d.h >= frame.height;
}

void CompetentDrawer::draw(const SceneFrame& frame) {
    if (frame.placements.empty() || !coversScreen(frame.placements.front(), frame)) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    const SDL_FRect screen{0, 0, float(frame.width), float(frame.height)};
    for (const Placement& p : frame.placements) {
        // Nothing to see: a picture faded out or wholly off the screen.
        if (p.tint.a == 0) continue;
        // The box is tested before turning, so it gets a margin that holds for any angle. A 100x20
        // picture reaches about 51 pixels from its centre, 41 past its flat edges; the margin is
        // 100.
        const float reach = std::max(p.dest.w, p.dest.h);
        if (p.dest.x + p.dest.w + reach < screen.x || p.dest.x - reach > screen.w ||
            p.dest.y + p.dest.h + reach < screen.y || p.dest.y - reach > screen.h)
            continue;

        SDL_Texture* texture = nullptr;
        SDL_Rect source{};
        bool opaque = false, asShown = false;
        SDL_FRect dest = p.dest;
        const int turns = quarterTurns(p.angle);
        if (p.text.empty()) {
            auto it = pictures_.find(pictureKey(p));
            if (it == pictures_.end()) continue;
            texture = it->second.texture;
            source = it->second.source;
            opaque = it->second.opaque;
            // A stored-turned picture at, say, 30 degrees also has its own copy, but that one is
            // merely upright and SDL must still turn it.
            asShown = it->second.own && turns >= 0;
            if (asShown) dest = turnedDest(p.dest, turns);
            // Modulation and blend mode stay on a texture between calls, and pages are shared, so
            // they are set again for each picture. Text has its colour in its pixels already.
            SDL_SetTextureColorMod(texture, p.tint.r, p.tint.g, p.tint.b);
        } else {
            const Text* t = text(p);
            if (!t) continue;
            texture = t->texture;
            source = SDL_Rect{0, 0, t->width, t->height};
        }
        SDL_SetTextureAlphaMod(texture, p.tint.a);
        SDL_SetTextureBlendMode(
            texture, opaque && p.tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (asShown || (p.angle == 0 && !p.flipX && !p.flipY)) {
            const SDL_Rect whole = rounded(dest);
            // Pixel for pixel, filtering has nothing to mix: the nearest texel is cheaper.
            SDL_SetTextureScaleMode(texture, whole.w == source.w && whole.h == source.h
                                                 ? SDL_ScaleModeNearest
                                                 : SDL_ScaleModeLinear);
            SDL_RenderCopy(renderer_, texture, &source, &whole);
        } else {
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            const int flip =
                (p.flipX ? SDL_FLIP_HORIZONTAL : 0) | (p.flipY ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyExF(renderer_, texture, &source, &p.dest, p.angle, nullptr,
                              SDL_RendererFlip(flip));
        }
    }
    // A number that changed leaves its old picture behind: drop what this frame did not show.
    for (auto it = texts_.begin(); it != texts_.end();) {
        // Text that was faded out or off the screen never reached text(), so it is dropped too and
        // rendered anew when it returns.
        if (!it->second.used) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            // Cleared so that the next draw has to mark the entry again.
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace baseline
