#pragma once

#include <string>

#include "engine/node.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"

namespace engine {

// A textured rectangle. Its content size is the frame's original size.
class Sprite : public Node {
  public:
    // From an image file through the texture cache; null when it cannot be loaded.
    static Sprite* create(const std::string& fileName);
    // From a frame of the sprite-frame cache; null when no such frame is cached.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture* texture);
    // A sprite with no picture (draws nothing) until given a texture or frame.
    static Sprite* create();

    // Swaps the texture and keeps the current texture rectangle and content size.
    void setTexture(Texture* texture);
    // Swaps the texture and takes `rect` (texture pixels) as rectangle and content size.
    void setTexture(Texture* texture, const Rect& rect);
    Texture* getTexture() const { return texture_.get(); }
    void setTextureRect(const Rect& rect, bool rotated = false, const Size& untrimmed = Size());
    const Rect& getTextureRect() const { return rect_; }
    // Takes the frame's texture, rectangle, rotation and size.
    void setSpriteFrame(SpriteFrame* frame);
    // Looks the frame up in the cache; does nothing (and logs) when it is missing.
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    // The last name given to create() or setSpriteFrame(name), or the texture's file;
    // state dumps and tests read it to know which picture is shown.
    const std::string& getPictureName() const { return pictureName_; }
    void setPictureName(const std::string& name) { pictureName_ = name; }

    void setFlipX(bool flip) { flipX_ = flip; }
    bool isFlipX() const { return flipX_; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipY() const { return flipY_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              std::uint8_t opacity) override;

  protected:
    Sprite() = default;

  private:
    RefPtr<Texture> texture_;
    RefPtr<SpriteFrame> frame_;
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 frameOffset_;
    bool flipX_ = false, flipY_ = false;
    std::string pictureName_;
};

}  // namespace engine
