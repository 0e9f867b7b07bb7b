#pragma once

#include <memory>
#include <string>

#include "engine/node.h"
#include "engine/sprite.h"

namespace engine {

// What every text node offers; state dumps and tests read labels through it.
class TextLabel {
public:
    virtual ~TextLabel() = default;
    virtual void setString(const std::string& text) = 0;
    virtual const std::string& getString() const = 0;
};

struct BitmapFont;  // parsed BMFont description, shared by the labels that use it

// Text drawn from a bitmap font described in the BMFont text format (.fnt) with its page
// picture. The content size follows the text: the sum of the advances by the line height
// for each line ('\n' breaks lines). The glyphs are tinted with the node's colour.
class LabelBMFont : public Node, public TextLabel {
public:
    // Null (and a log line naming the file and the fault) when the font cannot be read.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile);
    void setString(const std::string& text) override;
    const std::string& getString() const override { return text_; }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t opacity) override;
    // Forgets the parsed fonts (the loading screen clears every cache).
    static void purgeCachedFonts();

private:
    LabelBMFont() = default;
    void layout();
    std::shared_ptr<const BitmapFont> font_;
    RefPtr<Texture> page_;
    std::string text_;
    struct Glyph {
        Rect source;  // page pixels
        Rect dest;    // content space, y up
    };
    std::vector<Glyph> glyphs_;
};

// Text rendered by a system font: a family name such as "Arial" is matched through the
// system's font configuration (a metric-compatible face stands in when the family itself
// is absent). Rendered white and tinted with the node's colour.
class LabelTTF : public Sprite, public TextLabel {
public:
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    void setString(const std::string& text) override;
    const std::string& getString() const override { return text_; }
    const std::string& getFontName() const { return fontName_; }
    float getFontSize() const { return fontSize_; }

private:
    LabelTTF() = default;
    bool render();
    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
};

}  // namespace engine
