/*
 * Draws a label by having the platform's system fonts render the whole string into one picture,
 * which becomes the node's texture. Creation and each real text change go through render(), which
 * measures the line height first and reports failure when fonts or picture are unavailable.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/label.h"
#include "engine/log.h"
#include "engine/platform_hooks.h"

namespace engine {

namespace {

constexpr int kSmallestPointSize = 1;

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
    // Unchanged text is skipped unless it has no texture to show, so an earlier failure is tried
    // again; empty text has none by design.
    if (text == text_ && (getTexture() || text.empty())) return;
    text_ = text;
    render();
}

bool LabelTTF::render() {
    // Rounded to whole points, at least 1: 12.5 becomes 13 and 0.3 becomes 1.
    const int points = std::max(kSmallestPointSize, int(std::lround(fontSize_)));
    // Stands when systemFonts() returns null, as nothing overwrites it then.
    std::string error = "no system fonts are installed";
    SystemFonts* fonts = systemFonts();
    int lineHeight = 0;
    if (!fonts || !fonts->lineHeight(fontName_, points, &lineHeight, &error)) {
        log("font %s at %d points: %s; the label stays blank", fontName_.c_str(), points,
            error.c_str());
        return false;
    }
    // Nothing to render is not a fault: an empty picture one line tall.
    if (text_.empty()) {
        setTexture(nullptr, Rect(0, 0, 0, float(lineHeight)));
        return true;
    }
    Picture picture;
    if (!fonts->render(fontName_, points, text_, &picture, &error)) {
        log("font %s: cannot render \"%s\": %s", fontName_.c_str(), text_.c_str(), error.c_str());
        return false;
    }
    Texture* texture =
        Texture::createFromPixels(picture.width, picture.height, std::move(picture.rgba));
    setTexture(texture, Rect(0, 0, float(texture->pixelsWide()), float(texture->pixelsHigh())));
    return true;
}

}  // namespace engine
