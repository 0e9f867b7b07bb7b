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
// picture. The text is UTF-8. The content size follows the text: the sum of the advances by
// the line height for each line ('\n' breaks lines). The glyphs are tinted with the node's
// colour. A character the font lacks is drawn as its replacement glyph (U+FFFD), or as '?'
// when the font has none.
class LabelBMFont : public Node, public TextLabel {
  public:
    // Null (and a log line naming the file and the fault) when the font cannot be read.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile);
    void setString(const std::string& text) override;
    const std::string& getString() const override { return text_; }
    // With a width above 0 the label shows one line at most that wide (content units, before
    // scaling): line breaks and other control characters show as spaces, and a longer text
    // is cut with an ellipsis. getString() still returns the whole text; 0 lifts the limit.
    void setMaxLineWidth(float width);
    // The text as drawn (after the one-line fit).
    const std::string& shownString() const { return shown_; }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              std::uint8_t opacity) override;
    // Forgets the parsed fonts (the loading screen clears every cache).
    static void purgeCachedFonts();

  private:
    LabelBMFont() = default;
    void layout();
    float advanceOf(const std::string& line) const;
    std::string fitToOneLine(const std::string& text) const;
    std::shared_ptr<const BitmapFont> font_;
    RefPtr<Texture> page_;
    std::string text_, shown_;
    float maxLineWidth_ = 0;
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
