#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/label.h"
#include "engine/log.h"
#include "system_font.h"

namespace engine {

namespace {

constexpr int kSmallestPointSize = 1;

// The text as white straight-alpha RGBA pixels; the node's colour tints it when drawn.
Texture* renderWhite(TTF_Font* font, const std::string& text, std::string* error) {
    const SDL_Color white{255, 255, 255, 255};
    // Only the wrapping renderer breaks lines at '\n' (a width of 0 wraps nowhere else).
    SDL_Surface* rendered = text.find('\n') == std::string::npos
                                ? TTF_RenderUTF8_Blended(font, text.c_str(), white)
                                : TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0);
    if (!rendered) {
        *error = TTF_GetError();
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) {
        *error = SDL_GetError();
        return nullptr;
    }
    const std::size_t row = std::size_t(rgba->w) * 4;
    std::vector<std::uint8_t> pixels(row * std::size_t(rgba->h));
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels.data() + row * std::size_t(y), src + std::size_t(rgba->pitch) * y, row);
    SDL_UnlockSurface(rgba);
    Texture* texture = Texture::createFromPixels(rgba->w, rgba->h, std::move(pixels));
    SDL_FreeSurface(rgba);
    return texture;
}

}  // namespace

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    LabelTTF* label = createAndInit(new LabelTTF());
    label->text_ = text;
    label->fontName_ = fontName;
    label->fontSize_ = fontSize;
    // Still autoreleased: the pool frees the label that could not draw.
    return label->render() ? label : nullptr;
}

void LabelTTF::setString(const std::string& text) {
    if (text == text_ && (getTexture() || text.empty())) return;
    text_ = text;
    render();
}

bool LabelTTF::render() {
    const int points = std::max(kSmallestPointSize, int(std::lround(fontSize_)));
    std::string error;
    TTF_Font* font = systemFont(fontName_, points, &error);
    if (!font) {
        log("font %s at %d points: %s; the label stays blank", fontName_.c_str(), points,
            error.c_str());
        return false;
    }
    // Nothing to render is not a fault: an empty picture one line tall.
    if (text_.empty()) {
        setTexture(nullptr, Rect(0, 0, 0, float(TTF_FontHeight(font))));
        return true;
    }
    Texture* texture = renderWhite(font, text_, &error);
    if (!texture) {
        log("font %s: cannot render \"%s\": %s", fontName_.c_str(), text_.c_str(), error.c_str());
        return false;
    }
    setTexture(texture, Rect(0, 0, float(texture->pixelsWide()), float(texture->pixelsHigh())));
    return true;
}

}  // namespace engine
